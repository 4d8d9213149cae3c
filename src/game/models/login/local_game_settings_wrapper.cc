/*
 * Loads the player's locale and sound switches from the local store, or derives them from the
 * device, and writes changes back. Setters change the record in memory at once and queue one save
 * on the main thread; a pending flag merges further changes into it. The queued save and the
 * teardown both claim that flag by exchange, so a pending change is written by just one of them.
 * Without a store the settings live in memory only.
 */
#include "game/models/login/local_game_settings_wrapper.h"

#include <algorithm>

#include "game/models/common/language.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& LocalGameSettingsWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LocalGameSettingsWrapper");
  return log;
}

// Missing server settings, a missing language list or a missing locale all count as unsupported;
// the match is exact, case included.
bool IsSupported(const LocalizationSettings* serverSettings,
                 const std::optional<std::string>& locale) {
  if (!serverSettings || !serverSettings->SupportedLanguages || !locale) return false;
  const auto& languages = *serverSettings->SupportedLanguages;
  return std::find(languages.begin(), languages.end(), *locale) != languages.end();
}

}  // namespace

LocalGameSettingsWrapperReadonly::LocalGameSettingsWrapperReadonly(
    std::shared_ptr<core::IDynamicSettingsService> localSettings)
    : _store(std::move(localSettings)),
      _mainThreadEvents(ServiceHandle(), /*required=*/_store != nullptr),
      _loginService(ServiceHandle(), /*required=*/_store != nullptr),
      _settings(LoadOrCreate()) {}

// A record created here is not saved; it reaches the store only with a later change.
LocalGameSettings LocalGameSettingsWrapperReadonly::LoadOrCreate() {
  if (_store) {
    if (auto stored = _store->Get<LocalGameSettings>()) return *stored;
  }
  std::optional<std::string> deviceLocale;
  if (auto device = _deviceService.Get()) deviceLocale = device->DeviceLocale();
  LocalGameSettings created;
  created.Locale = LanguageExtensions::ToNormalizedLocale(deviceLocale.value_or(std::string()));
  LocalGameSettingsWrapperLog().InfoFormat("Device locale: {0}, supported locale: {1}",
                                           deviceLocale.value_or(std::string("<null>")),
                                           *created.Locale);
  return created;
}

void LocalGameSettingsWrapper::SetFromUser(const std::optional<std::string>& localeName, bool sound,
                                           bool music, bool blood,
                                           const LocalizationSettings* serverSettings) {
  // Without a given locale the current one stays only if the server lists it: with "de" stored and
  // only "en" and "fr" supported, the default locale replaces it. Null server settings lead to the
  // default too.
  if (localeName) {
    _settings.Locale = localeName;
  } else if (!IsSupported(serverSettings, _settings.Locale)) {
    _settings.Locale = std::string(LanguageExtensions::kDefaultLocale);
  }
  _settings.MusicEnabled = music;
  _settings.SoundEnabled = sound;
  _settings.BloodEnabled = blood;
  // Queues a save even when no value changed, unlike SetLocale and SetSound.
  SaveAsync();
}

void LocalGameSettingsWrapper::SetLocale(const std::optional<std::string>& locale) {
  // A missing locale means no change; it does not clear the stored one.
  if (!locale || locale == _settings.Locale) return;
  _settings.Locale = locale;
  SaveAsync();
}

void LocalGameSettingsWrapper::SetSound(std::optional<bool> sound, std::optional<bool> music) {
  bool changed = false;
  if (sound && *sound != _settings.SoundEnabled) {
    _settings.SoundEnabled = *sound;
    changed = true;
  }
  if (music && *music != _settings.MusicEnabled) {
    _settings.MusicEnabled = *music;
    changed = true;
  }
  if (changed) SaveAsync();
}

void LocalGameSettingsWrapper::SaveAsync() {
  auto store = _store;
  auto loginService = _loginService.Get();
  auto events = _mainThreadEvents.Get();
  if (!store || !loginService || !events) {
    LocalGameSettingsWrapperLog().Debug(
        "No local settings store: the local game settings are not saved");
    return;
  }
  // A save already queued will copy the record as it is when it runs, so SetLocale followed by
  // SetSound before that gives one write holding both changes.
  if (_savePending.exchange(true)) return;
  auto self = std::static_pointer_cast<LocalGameSettingsWrapper>(shared_from_this());
  try {
    // The strong pointers keep the wrapper, the login service and the store alive until the task
    // has run, even if the teardown resets _store meanwhile.
    events->Enqueue(kSaveTag, [self, loginService, store] { self->Save(*loginService, *store); });
  } catch (...) {
    // If the flag stayed set with nothing queued, each later SaveAsync would return early and no
    // change would be queued again.
    _savePending.store(false);
    throw;
  }
}

void LocalGameSettingsWrapper::Save(core::IGuardService<ILoginModelReadonly>& loginService,
                                    core::IDynamicSettingsService& store) {
  // Already saved when the model was torn down first (its guards are gone by then).
  if (!_savePending.load()) return;
  std::shared_ptr<const LocalGameSettings> record;
  {
    auto guard = loginService.ReadOrUseCurrent();
    // Cleared before the copy: a change after it queues the next save.
    if (!_savePending.exchange(false)) return;
    record = std::make_shared<const LocalGameSettings>(_settings);
  }
  // Writes the copy after the guard's scope has ended, so the model is not held during the store
  // call.
  store.Save(std::move(record));
}

void LocalGameSettingsWrapper::ReleaseManaged() {
  // A restart asked for in the frame of a change tears the model down before the main thread
  // runs the queued save: the record is saved here, under the teardown's edit guard, or the
  // next start would read the old one.
  if (_store && _savePending.exchange(false)) {
    _store->Save(std::make_shared<const LocalGameSettings>(_settings));
  }
  // From here on SaveAsync finds no store and queues nothing.
  _store.reset();
  LocalGameSettingsWrapperReadonly::ReleaseManaged();
}

}  // namespace game
