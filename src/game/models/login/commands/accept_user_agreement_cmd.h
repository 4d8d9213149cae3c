#pragma once

// Accepts user agreements for the authenticated account: the game server answers with the
// agreement token, which the user agreement service keeps for that account and every later game
// request carries. A failure changes nothing and is reported with the source Auth and the tag
// "UserAgreement.Accept"; a success without the authentication's credentials fails with
// LogicException code 0.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/commands/game_logic_cmds.h"
#include "game/models/login/user_agreement_service.h"
#include "json/record.h"

namespace game {

struct AcceptUserAgreementCmdIn {
  std::vector<int32_t> UserAgreements;  // agreement kinds

  JSON_RECORD(AcceptUserAgreementCmdIn, JF(UserAgreements, "a"));
};

struct AcceptUserAgreementCmdOut {
  std::string Token;

  JSON_RECORD(AcceptUserAgreementCmdOut, JF(Token, "t"));
};

class AcceptUserAgreementCmd
    : public GameLogicCmd<AcceptUserAgreementCmdIn, AcceptUserAgreementCmdOut> {
 public:
  static constexpr const char* kServerMethod = "UserAgreement.Accept";

  explicit AcceptUserAgreementCmd(std::vector<int32_t> userAgreements);

 protected:
  using GameLogicCmd::OnOk;

  AcceptUserAgreementCmdIn OnStart() override;
  OkStatus OnOk(const AcceptUserAgreementCmdOut& output) override;
  void OnError(const std::exception_ptr& e) override;

 private:
  const std::vector<int32_t> _userAgreements;
  core::Dep<IUserAgreementService> _userAgreementService =
      core::PullRequired<IUserAgreementService>();
};

}  // namespace game
