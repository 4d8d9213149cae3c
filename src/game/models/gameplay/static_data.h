#pragma once

// The game-design tables the game server sends at sign-in, one section per module. Read-only once
// published by the static data service; the sections' lookup caches are built before that.

#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "json/record.h"

namespace game {

struct StaticData {
  // The server-settings walk of a sign-in reply never enters the tables.
  static constexpr bool kSettingSkip = true;

  // The client's text table delivered with the static data.
  std::optional<base::Dictionary<std::string, std::string>> ClientLocalization;

  // Builds the lookup caches of the sections that have them, each only when present, in the
  // order UserScene, Inventory, Bank, DailyQuests, UserRewardChests, Challenges, Crafting,
  // Transport. The sections join this record with their modules.
  void BuildCaches() {}

  JSON_RECORD(StaticData, JF(ClientLocalization, "client_localization"));
};

}  // namespace game
