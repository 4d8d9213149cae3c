/*
 * Looks the store id up at each call and passes it to the rating plugin, so a configuration that
 * appears after the service was built is still used.
 */
#include "game/views/common/virality_service.h"

#include <string>

#include "game/views/common/configs.h"
#include "plugins/screen/screen_utils.h"

namespace game {

void ViralityService::RateUs() {
  const auto configs = Configs::Instance();
  plugins::Utils::RateUs(configs ? configs->BuildConfig.AppStoreId : std::string());
}

}  // namespace game
