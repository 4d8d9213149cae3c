#pragma once

// Whether a quest was just given to the player, kept on the device so that the quest giver's
// appearance plays once for it; false when no record is stored. Saved whole, as a new record.

#include <string_view>

#include "json/record.h"

namespace game {

struct AdventureQuestLocalStorage final {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName =
      "Game.ViewModels.Modules.AdventureQuests.AdventureQuestLocalStorage";

  bool IsQuestJustGiven = false;  // written as 0 or 1

  JSON_RECORD_DECL(AdventureQuestLocalStorage, JF(IsQuestJustGiven, "g"));
};

}  // namespace game
