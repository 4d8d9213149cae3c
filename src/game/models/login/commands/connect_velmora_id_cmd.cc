#include "game/models/login/commands/connect_velmora_id_cmd.h"

#include <algorithm>
#include <utility>

#include "core/models/commands/error_handle_policy.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectVelmoraIdCmdIn,
                      ::game::ConnectVelmoraIdCmdOut);

namespace game {
namespace {

// Overwrites the text's bytes before letting it go, so the password does not linger in freed
// memory.
void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
  text.shrink_to_fit();
}

}  // namespace

ConnectVelmoraIdCmd::ConnectVelmoraIdCmd(std::string email, std::string password,
                                         bool createNewAccount)
    : _email(std::move(email)),
      _password(std::move(password)),
      _createNewAccount(createNewAccount) {
  SetServerMethod(kServerMethod);
  SetErrorPolicy(core::ErrorHandlePolicy::Silent);
}

ConnectVelmoraIdCmd::~ConnectVelmoraIdCmd() { Wipe(_password); }

RegisterVelmoraIdCmd::RegisterVelmoraIdCmd(std::string email, std::string password)
    : ConnectVelmoraIdCmd(std::move(email), std::move(password), true) {}

RegisterVelmoraIdCmd::~RegisterVelmoraIdCmd() = default;

// A re-send after a chain with results sends the digest of the first request again.
ConnectVelmoraIdCmdIn ConnectVelmoraIdCmd::OnStart(ILoginModel& /*model*/) {
  if (!_digest) {
    _digest = VelmoraIdPasswordDigest(_password);
    Wipe(_password);
  }
  ConnectVelmoraIdCmdIn input;
  input.CreateNewAccount = _createNewAccount;
  input.GlobalCredentials = GlobalAuthCredentials{_email, _digest};
  return input;
}

}  // namespace game
