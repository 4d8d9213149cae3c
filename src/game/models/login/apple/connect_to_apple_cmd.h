#pragma once

// Links the current account to an Apple ID: sends the identity token of a Sign in with Apple
// login to the authentication server. The reply names the player the Apple ID is now linked to,
// or, in Error, the account it already belongs to (a reply, not a failure: the caller lets the
// player choose). The link itself reaches the device state only through the server's chain.
// The token is a secret: never logged.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "game/models/login/commands/auth_logic_cmds.h"
#include "json/record.h"

namespace game {

struct AppleAccountReconnectDto {
  int64_t KnownUserId = 0;

  JSON_RECORD(AppleAccountReconnectDto, JF(KnownUserId, "k"));
};

struct ConnectToAppleCmdIn {
  std::optional<std::string> IdToken;
  std::optional<AppleAccountReconnectDto> ReconnectData;  // only with a known user id

  JSON_RECORD(ConnectToAppleCmdIn, JF(IdToken, "it"), JF(ReconnectData, "r"));
};

// The account the Apple ID already belongs to.
struct ConnectAppleAccountError {
  int64_t UserId = 0;
  bool BoundToVelmoraId = false;
  bool BoundToFacebookId = false;
  int32_t Code = 0;

  JSON_RECORD(ConnectAppleAccountError, JF(UserId, "i"), JF(BoundToVelmoraId, "e"),
              JF(BoundToFacebookId, "f"), JF(Code, "c"));
};

struct ConnectToAppleCmdOut {
  std::optional<std::string> PlayerId;
  std::optional<ConnectAppleAccountError> Error;  // present when the link was not made

  JSON_RECORD(ConnectToAppleCmdOut, JF(PlayerId, "p"), JF(Error, "e"));
};

class ConnectToAppleCmd final : public AuthExtLogicCmd<ConnectToAppleCmdIn, ConnectToAppleCmdOut> {
 public:
  static constexpr const char* kServerMethod = "ConnectToApple";

  ConnectToAppleCmd(std::optional<std::string> idToken, std::optional<int64_t> knownUserId);
  ~ConnectToAppleCmd() override;

 protected:
  using AuthExtLogicCmd::OnError;
  using AuthExtLogicCmd::OnOk;

  ConnectToAppleCmdIn OnStart(ILoginModel& model) override;
  // Logs "ConnectToAppleCmd OnOk"; the caller reads Output() in its success callback.
  void OnOk(ILoginModel& model, const ConnectToAppleCmdIn& input,
            const ConnectToAppleCmdOut& output) override;
  // Logs "ConnectToAppleCmd OnError " and the message, then reports as every device-state
  // command does.
  void OnError(ILoginModel& model, const std::exception_ptr& e) override;

 private:
  const std::optional<std::string> _idToken;
  const std::optional<int64_t> _knownUserId;
};

}  // namespace game
