#pragma once

// The server's battle switches (section "a" of the game settings); an absent record is all off.

#include <string_view>

#include "json/record.h"

namespace game {

struct BattleSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BattleSettings";

  // Walls and floors are hit with the wall attack, a sneaking player outside battle with the
  // sneak attack, and a sneaking player's critical chance follows its own rule.
  bool SeparateAttacksEnabled = false;
  // A dead hero's workshop storage moves with its pockets, backpack and equipment on revival.
  bool MoveWorkshopToCorpse = false;
  // The actors use the second version of their battle brain.
  bool AutoBattleEnabled = false;

  JSON_RECORD_DECL(BattleSettings, JF(SeparateAttacksEnabled, "w"), JF(MoveWorkshopToCorpse, "d"),
                   JF(AutoBattleEnabled, "a"));
};

}  // namespace game
