#pragma once

// The server's scene switches (section "e" of the game settings).

#include <string_view>

#include "json/record.h"

namespace game {

struct SceneSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SceneSettings";

  // Facade parts no longer grant their saleable experience on upgrade.
  bool FacadePartsExperienceGainFixed = false;
  bool TreasureOpeningFixEnabled = false;

  JSON_RECORD_DECL(SceneSettings, JF(FacadePartsExperienceGainFixed, "f"),
                   JF(TreasureOpeningFixEnabled, "t"));
};

}  // namespace game
