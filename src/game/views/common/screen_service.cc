/*
 * Turns the platform's keep-screen-on flag on for NeverSleep and off for SystemSetting.
 */
#include "game/views/common/screen_service.h"

#include "plugins/screen/screen_utils.h"

namespace game {

void ScreenService::NeverSleep() { plugins::Utils::SetKeepScreenOnStatus(true); }

void ScreenService::SystemSetting() { plugins::Utils::SetKeepScreenOnStatus(false); }

}  // namespace game
