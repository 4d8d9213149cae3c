#pragma once

// The player's game settings and locale, a part of the player's model: the read-only face reads
// the "gs" record of the player's data, the writable one (SpUserWrapper::Settings) writes it.
// A player's data without the record reads as no locale and every switch off; the first write
// creates it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class GameSettingsWrapperReadonly : public UserGameplayWrapper {
 public:
  // The settings changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"GameSettingsWrapper.OnChanged"};

  std::optional<std::string> RawLocale() const {
    const auto* data = Record();
    return data ? data->LocaleName : std::nullopt;
  }
  bool RawSoundEnabled() const { return Read(&UserGameSettingsData::SoundEnabled); }
  bool RawMusicEnabled() const { return Read(&UserGameSettingsData::MusicEnabled); }
  bool BloodEnabled() const { return Read(&UserGameSettingsData::BloodEnabled); }
  bool PushNotificationsEnabled() const {
    return Read(&UserGameSettingsData::PushNotificationsEnabled);
  }
  bool InGameNotificationsEnabled() const {
    return Read(&UserGameSettingsData::InGameNotificationsEnabled);
  }

 protected:
  GameSettingsWrapperReadonly(IGameplayModel& model, int64_t userId,
                              std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The record, or nullptr.
  const UserGameSettingsData* Record() const {
    const auto& data = GameData();
    return data ? data->GameSettingsData.get() : nullptr;
  }

 private:
  bool Read(bool UserGameSettingsData::*field) const {
    const auto* data = Record();
    return data && data->*field;
  }
};

class GameSettingsWrapper : public GameSettingsWrapperReadonly {
 public:
  GameSettingsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : GameSettingsWrapperReadonly(model, userId, std::move(gameData)) {}

  // The record itself; nullptr while the player's data has none.
  const std::shared_ptr<UserGameSettingsData>& Data() const;

  // Each writes its field of the record (created when missing); no event is queued.
  void SetRawLocale(std::optional<std::string> value) { Writable().LocaleName = std::move(value); }
  void SetRawSoundEnabled(bool value) { Writable().SoundEnabled = value; }
  void SetRawMusicEnabled(bool value) { Writable().MusicEnabled = value; }
  void SetBloodEnabled(bool value) { Writable().BloodEnabled = value; }
  void SetPushNotificationsEnabled(bool value) { Writable().PushNotificationsEnabled = value; }
  void SetInGameNotificationsEnabled(bool value) { Writable().InGameNotificationsEnabled = value; }

 private:
  UserGameSettingsData& Writable();
};

}  // namespace game
