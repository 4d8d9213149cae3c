/*
 * Collects setting switches through chainable setters and, when the command succeeds, writes those
 * that were set to the player's settings. Sound and music also go to the device's local settings
 * and are then applied.
 */
#include "game/models/gameplay/modules/game_settings/commands/set_settings_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::SetSettingsCmdIn, void);

namespace game {

SetSettingsCmd::SetSettingsCmd() { SetServerMethod(kServerMethod); }

// Sets both switches at once, so a caller changing one must pass the current value of the other.
SetSettingsCmd& SetSettingsCmd::Sound(bool sound, bool music) {
  _switches.SoundEnabled = sound;
  _switches.MusicEnabled = music;
  return *this;
}

SetSettingsCmd& SetSettingsCmd::Blood(bool value) {
  _switches.BloodEnabled = value;
  return *this;
}

SetSettingsCmd& SetSettingsCmd::PushNotifications(bool value) {
  _switches.PushNotificationsEnabled = value;
  return *this;
}

SetSettingsCmd& SetSettingsCmd::InGameNotifications(bool value) {
  _switches.InGameNotificationsEnabled = value;
  return *this;
}

SetSettingsCmd::OkStatus SetSettingsCmd::OnOk() {
  auto gameplay = _gameplayService->EditOrUseCurrent();
  auto login = _loginService->EditOrUseCurrent();
  GameSettingsWrapper* settings = gameplay.Model()->User().Settings();
  if (!settings) throw base::InvalidOperationException("The player's model has no settings");
  // These tests ask whether a switch was set, not whether it is on: after Blood(false) the value
  // false is written, while an untouched switch keeps its setting.
  if (_switches.SoundEnabled) settings->SetRawSoundEnabled(*_switches.SoundEnabled);
  if (_switches.MusicEnabled) settings->SetRawMusicEnabled(*_switches.MusicEnabled);
  if (_switches.BloodEnabled) settings->SetBloodEnabled(*_switches.BloodEnabled);
  if (_switches.PushNotificationsEnabled) {
    settings->SetPushNotificationsEnabled(*_switches.PushNotificationsEnabled);
  }
  if (_switches.InGameNotificationsEnabled) {
    settings->SetInGameNotificationsEnabled(*_switches.InGameNotificationsEnabled);
  }
  settings->OnChanged.Enqueue();
  // The optionals are passed whole, so an unset switch arrives as empty, not as false.
  login.Model()->LocalGameSettings().SetSound(_switches.SoundEnabled, _switches.MusicEnabled);
  // Runs last, once both settings objects have taken the new values.
  _sound->ApplySoundSettings();
  return OkStatus::Default;
}

}  // namespace game
