/*
 * Copies another settings record over the player's own and hashes the same six fields; a field
 * added to the record has to join both lists here.
 */
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserGameSettingsData);

namespace game {

void UserGameSettingsData::Update(SpUserWrapper& user, UserGameSettingsData& other) {
  LocaleName = other.LocaleName;
  SoundEnabled = other.SoundEnabled;
  MusicEnabled = other.MusicEnabled;
  BloodEnabled = other.BloodEnabled;
  PushNotificationsEnabled = other.PushNotificationsEnabled;
  InGameNotificationsEnabled = other.InGameNotificationsEnabled;
  // Queued after the last assignment, so handlers find the new values; a user without a settings
  // part takes them with no event.
  if (auto* settings = user.Settings()) settings->OnChanged.Enqueue();
}

int32_t UserGameSettingsData::CalcHash() const {
  return core::Hash::Of(LocaleName)
      .With(SoundEnabled)
      .With(MusicEnabled)
      .With(BloodEnabled)
      .With(PushNotificationsEnabled)
      .With(InGameNotificationsEnabled);
}

}  // namespace game
