#pragma once

// The player's game settings as the server keeps them (UserGameSettingsData, the "gs" part of
// UserGameData): the locale the player chose and the switches of sound, music, blood, push and
// in-game notifications.

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserGameSettingsData final {
  std::optional<std::string> LocaleName;  // absent while the player never chose one
  bool SoundEnabled = false;
  bool MusicEnabled = false;
  bool BloodEnabled = false;
  bool PushNotificationsEnabled = false;
  bool InGameNotificationsEnabled = false;

  // Takes every value of `other`, then queues the player's Settings.OnChanged (also when nothing
  // changed).
  void Update(SpUserWrapper& user, UserGameSettingsData& other);
  int32_t CalcHash() const;
  UserGameSettingsData Clone() const { return *this; }

  JSON_RECORD_DECL(UserGameSettingsData, JF(LocaleName, "c"), JF(SoundEnabled, "s"),
                   JF(MusicEnabled, "m"), JF(BloodEnabled, "b"), JF(PushNotificationsEnabled, "p"),
                   JF(InGameNotificationsEnabled, "i"));
};

}  // namespace game
