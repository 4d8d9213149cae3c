#pragma once

// The server's world-map switches (section "m" of the game settings).

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace game {

struct MapSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "MapSettings";

  // The hero level needed to leave the own sector.
  int32_t MoveOutSceneMinRequiredLevel = 0;
  // The most traces the trace list keeps.
  int32_t MaxTracesCount = 0;
  // Selects the third leaving rule set.
  bool YetAnotherNewRequirementsToLeaveSectorEnabled = false;
  // Selects the second leaving rule set.
  bool NewRequirementsToLeaveSectorEnabled = false;
  // Traces are recorded and matched by cells instead of by scenes.
  bool NewTracesPositionsEnabled = false;

  JSON_RECORD_DECL(MapSettings, JF(MoveOutSceneMinRequiredLevel, "l"), JF(MaxTracesCount, "t"),
                   JF(YetAnotherNewRequirementsToLeaveSectorEnabled, "r"),
                   JF(NewRequirementsToLeaveSectorEnabled, "n"),
                   JF(NewTracesPositionsEnabled, "p"));
};

}  // namespace game
