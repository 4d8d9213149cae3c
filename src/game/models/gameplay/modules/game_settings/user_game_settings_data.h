#pragma once

// The player's data part of the player's game settings and locale (UserGameSettingsData, a part of
// UserGameData). Its module adds the other members and their merge; until then the part holds the
// in-game notification switch that the notification queue reads, any other members a reply carries
// are skipped when read, a merge keeps the held object and takes the switch, and it adds nothing
// to the hash.

#include <cstdint>

#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserGameSettingsData final {
  bool InGameNotificationsEnabled = false;

  void Update(SpUserWrapper& /*user*/, UserGameSettingsData& other) {
    InGameNotificationsEnabled = other.InGameNotificationsEnabled;
  }
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(UserGameSettingsData, JF(InGameNotificationsEnabled, "i"));
};

}  // namespace game
