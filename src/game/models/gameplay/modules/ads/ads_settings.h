#pragma once

// The server's ads section of the game settings: the kinds of rewarded video switched off.

#include <optional>
#include <string_view>
#include <vector>

#include "game/models/gameplay/modules/ads/ads_type.h"
#include "json/record.h"

namespace game {

struct AdsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AdsSettings";

  std::optional<std::vector<AdsType>> DisabledTypes;

  JSON_RECORD_DECL(AdsSettings, JF(DisabledTypes, "d"));
};

}  // namespace game
