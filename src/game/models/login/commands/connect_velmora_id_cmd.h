#pragma once

// Links the current account to the maker's account (e-mail and password), creating that account
// first when asked. The password never leaves the device: the request carries its digest
// (VelmoraIdPasswordDigest). The typed password is wiped once the first request is built; the
// digest is a password equivalent, kept only in memory for a re-send and never logged. The link
// reaches the device state only through the server's chain. Silent: the caller handles failures.

#include <optional>
#include <string>
#include <utility>

#include "game/models/login/auth_data.h"
#include "game/models/login/commands/auth_logic_cmds.h"
#include "json/record.h"

namespace game {

struct ConnectVelmoraIdCmdIn {
  bool CreateNewAccount = false;
  std::optional<GlobalAuthCredentials> GlobalCredentials;  // the e-mail and the digest

  JSON_RECORD(ConnectVelmoraIdCmdIn, JF(CreateNewAccount, "n"), JF(GlobalCredentials, "c"));
};

struct ConnectVelmoraIdCmdOut {
  bool Confirmed = false;

  JSON_RECORD(ConnectVelmoraIdCmdOut, JF(Confirmed, "c"));
};

class ConnectVelmoraIdCmd : public AuthExtLogicCmd<ConnectVelmoraIdCmdIn, ConnectVelmoraIdCmdOut> {
 public:
  static constexpr const char* kServerMethod = "ConnectToGlobalId";

  ConnectVelmoraIdCmd(std::string email, std::string password, bool createNewAccount);
  ~ConnectVelmoraIdCmd() override;

  ConnectVelmoraIdCmd(const ConnectVelmoraIdCmd&) = delete;
  ConnectVelmoraIdCmd& operator=(const ConnectVelmoraIdCmd&) = delete;

 protected:
  using AuthExtLogicCmd::OnStart;

  ConnectVelmoraIdCmdIn OnStart(ILoginModel& model) override;

 private:
  const std::string _email;
  std::string _password;               // wiped by the first OnStart
  std::optional<std::string> _digest;  // from the first OnStart on
  const bool _createNewAccount;
};

// A new maker's account with the given e-mail and password, linked to the current account.
class RegisterVelmoraIdCmd final : public ConnectVelmoraIdCmd {
 public:
  RegisterVelmoraIdCmd(std::string email, std::string password);
  ~RegisterVelmoraIdCmd() override;
};

}  // namespace game
