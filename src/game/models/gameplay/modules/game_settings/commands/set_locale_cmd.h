#pragma once

// Sends the player's new locale to the game server ("SetUserLocale", the locale code as the
// request). Only once the server accepted it, the player's settings take it and the device's
// local game settings follow (saved when the locale changed there).

#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/login/login_model.h"

namespace game {

class SetLocaleCmd final : public GameLogicInputCmd<std::string> {
 public:
  static constexpr const char* kServerMethod = "SetUserLocale";

  explicit SetLocaleCmd(std::string locale);

 protected:
  std::string OnStart() override { return _locale; }
  // Under the gameplay model's edit guard, then the login model's (each the one the thread
  // holds, or a new one).
  OkStatus OnOk() override;

 private:
  const std::string _locale;
  core::Dep<core::IGuardService<IGameplayModel>> _gameplayService =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<core::IGuardService<ILoginModel>> _loginService =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

}  // namespace game
