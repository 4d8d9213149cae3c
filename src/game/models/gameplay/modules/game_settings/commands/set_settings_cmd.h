#pragma once

// Sends the switches the caller set to the game server ("Settings.SetSettings"); a switch not
// set goes without a value. Only once the server accepted them, the player's settings take
// them, the device's local game settings take the sound and music switches, and the sound
// settings are applied again.

#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/login/login_model.h"
#include "json/record.h"

namespace game {

struct SetSettingsCmdIn {
  std::optional<bool> SoundEnabled;
  std::optional<bool> MusicEnabled;
  std::optional<bool> BloodEnabled;
  std::optional<bool> PushNotificationsEnabled;
  std::optional<bool> InGameNotificationsEnabled;

  JSON_RECORD(SetSettingsCmdIn, JF(SoundEnabled, "s"), JF(MusicEnabled, "m"), JF(BloodEnabled, "b"),
              JF(PushNotificationsEnabled, "p"), JF(InGameNotificationsEnabled, "i"));
};

class SetSettingsCmd final : public GameLogicInputCmd<SetSettingsCmdIn> {
 public:
  static constexpr const char* kServerMethod = "Settings.SetSettings";
  using In = SetSettingsCmdIn;

  SetSettingsCmd();

  // Sets both switches.
  SetSettingsCmd& Sound(bool sound, bool music);
  SetSettingsCmd& Blood(bool value);
  SetSettingsCmd& PushNotifications(bool value);
  SetSettingsCmd& InGameNotifications(bool value);

 protected:
  In OnStart() override { return _switches; }
  // Under the gameplay model's edit guard, then the login model's (each the one the thread
  // holds, or a new one).
  OkStatus OnOk() override;

 private:
  In _switches;
  core::Dep<core::IGuardService<ILoginModel>> _loginService =
      core::PullRequired<core::IGuardService<ILoginModel>>();
  core::Dep<core::IGuardService<IGameplayModel>> _gameplayService =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
};

}  // namespace game
