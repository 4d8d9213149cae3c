/*
 * Sends the credentials given at construction under the ConnectToStore method; OnStart copies the
 * const member, so each start builds the same input, and the login model is not consulted.
 */
#include "game/models/login/commands/connect_to_store_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectToStoreCmdIn, ::game::ConnectToStoreCmdOut);

namespace game {

ConnectToStoreCmd::ConnectToStoreCmd(SocialPlatformsCredentials credentials)
    : _credentials(std::move(credentials)) {
  SetServerMethod(kServerMethod);
}

ConnectToStoreCmd::~ConnectToStoreCmd() = default;

ConnectToStoreCmdIn ConnectToStoreCmd::OnStart(ILoginModel& /*model*/) {
  return ConnectToStoreCmdIn{_credentials};
}

}  // namespace game
