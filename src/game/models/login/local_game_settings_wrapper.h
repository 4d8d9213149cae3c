#pragma once

// The device's own copy of the player's locale and sound switches: the read-only face holds the
// record, the writable one changes it. The record is loaded once, at construction, from the local
// settings store (a copy: nothing edits the store's cached object); when none is stored one is
// made for this device from its locale, and stored at the first save.
//
// Threads: changes run under the login model's edit guard of their callers, reads on other
// threads under its read guard. Saving always happens later, on the main thread: SaveAsync queues
// one save, which copies the record under the login model's read guard (or the guard the main
// thread already holds) and stores the copy; changes made before that save all go into it.
// Without a store nothing is read and nothing is saved.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/dynamic_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/localization_settings.h"
#include "game/models/common/wrapper.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/login/login_model.h"
#include "plugins/device/device_service.h"

namespace game {

class LocalGameSettingsWrapperReadonly : public Wrapper {
 public:
  const std::optional<std::string>& Locale() const noexcept { return _settings.Locale; }
  bool SoundEnabled() const noexcept { return _settings.SoundEnabled; }
  bool MusicEnabled() const noexcept { return _settings.MusicEnabled; }
  bool BloodEnabled() const noexcept { return _settings.BloodEnabled; }
  // The record both faces work on.
  const LocalGameSettings& LocalSettings() const noexcept { return _settings; }

 protected:
  // With a store the main-thread events and the login model's guard service are required
  // (InvalidOperationException "Couldn't find ... service."); the device service is optional.
  explicit LocalGameSettingsWrapperReadonly(
      std::shared_ptr<core::IDynamicSettingsService> localSettings);

  core::Dep<plugins::IDeviceService> _deviceService{ServiceHandle(), /*required=*/false};
  std::shared_ptr<core::IDynamicSettingsService> _store;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginService;
  LocalGameSettings _settings;  // last: loaded over the fields above

 private:
  LocalGameSettings LoadOrCreate();
};

class LocalGameSettingsWrapper final : public LocalGameSettingsWrapperReadonly {
 public:
  static constexpr std::string_view kSaveTag = "LocalGameSettingsWrapper.SaveAsync";

  // `localSettings`: the device's local settings store; none in a model built without stores.
  explicit LocalGameSettingsWrapper(
      std::shared_ptr<core::IDynamicSettingsService> localSettings = nullptr)
      : LocalGameSettingsWrapperReadonly(std::move(localSettings)) {}

  // The fields alone; nothing is saved.
  void SetLocaleWithoutSaving(std::optional<std::string> locale) {
    _settings.Locale = std::move(locale);
  }
  void SetSoundEnabled(bool value) noexcept { _settings.SoundEnabled = value; }
  void SetMusicEnabled(bool value) noexcept { _settings.MusicEnabled = value; }
  void SetBloodEnabled(bool value) noexcept { _settings.BloodEnabled = value; }

  // Copies the player's server-side settings (UserGameSettingsData: its LocaleName and the three
  // switches) and saves. Without the player's locale a local locale that the server's
  // SupportedLanguages list holds stays; any other becomes "en-US". A template so that the login
  // folder needs no header of the player's model.
  template <class TUserGameSettings>
  void SetFromUser(const TUserGameSettings& gameSettings,
                   const LocalizationSettings* serverSettings) {
    SetFromUser(gameSettings.LocaleName, gameSettings.SoundEnabled, gameSettings.MusicEnabled,
                gameSettings.BloodEnabled, serverSettings);
  }
  // Sets the locale and saves when `locale` is present and differs; otherwise nothing.
  void SetLocale(const std::optional<std::string>& locale);
  // Sets the given switches that differ; saves when anything changed.
  void SetSound(std::optional<bool> sound, std::optional<bool> music);
  // Queues the save of the record on the main thread, once until that save has run.
  void SaveAsync();

 protected:
  void ReleaseManaged() override;

 private:
  void SetFromUser(const std::optional<std::string>& localeName, bool sound, bool music, bool blood,
                   const LocalizationSettings* serverSettings);
  void Save(core::IGuardService<ILoginModelReadonly>& loginService,
            core::IDynamicSettingsService& store);

  std::atomic<bool> _savePending{false};  // a queued save has not copied the record yet
};

}  // namespace game
