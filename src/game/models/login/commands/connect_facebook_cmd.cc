#include "game/models/login/commands/connect_facebook_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectFacebookCmdIn,
                      ::game::ConnectFacebookCmdOut);

namespace game {

ConnectFacebookCmd::ConnectFacebookCmd(std::optional<std::string> knownSocialId, bool incognitoMode)
    : _knownSocialId(std::move(knownSocialId)), _incognitoMode(incognitoMode) {
  SetServerMethod("ConnnectToFacebookEx");
}

ConnectFacebookCmd::~ConnectFacebookCmd() = default;

ConnectFacebookCmdIn ConnectFacebookCmd::OnStart(ILoginModel& /*model*/) {
  ConnectFacebookCmdIn input;
  input.IncognitoMode = _incognitoMode;
  if (_knownSocialId) {
    if (auto id = AuthWrapper::TryGetSocialId(*_knownSocialId)) {
      input.ReconnectData = FbAccountReconnectDto{*id};
    }
  }
  return input;
}

}  // namespace game
