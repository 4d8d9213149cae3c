/*
 * Puts the player's answer into the request and, once the server confirms it, writes the result
 * into the model through AppRateWrapper::Show.
 */
#include "game/models/gameplay/modules/app_rate/commands/rate_app_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::RateAppIn, ::game::RateAppOut);

namespace game {

RateAppCmd::RateAppCmd(AppRateId rate) {
  SetServerMethod("RateApp");
  _request.RateId = rate;
}

RateAppCmd::OkStatus RateAppCmd::OnOk(const Out& output) {
  auto guard = _models->Edit();
  AppRateWrapper* appRate = guard.Model()->User().AppRate();
  if (!appRate) throw base::InvalidOperationException("The player's model has no app-rate part");
  // The answer is taken from the kept request, because the response carries only the time.
  appRate->Show(_request.RateId, output.Time);
  return OkStatus::Default;
}

}  // namespace game
