/*
 * Writes an accepted locale to the player's settings and to the device's local settings, holding
 * the edit guards of both models until OnOk returns.
 */
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/local_game_settings_wrapper.h"

namespace game {

SetLocaleCmd::SetLocaleCmd(std::string locale) : _locale(std::move(locale)) {
  SetServerMethod(kServerMethod);
}

SetLocaleCmd::OkStatus SetLocaleCmd::OnOk() {
  auto gameplay = _gameplayService->EditOrUseCurrent();
  auto login = _loginService->EditOrUseCurrent();
  GameSettingsWrapper* settings = gameplay.Model()->User().Settings();
  // Checked before the first write, so a failure here leaves the locale unchanged in both models.
  if (!settings) throw base::InvalidOperationException("The player's model has no settings");
  settings->SetRawLocale(_locale);
  settings->OnChanged.Enqueue();
  login.Model()->LocalGameSettings().SetLocale(_locale);
  return OkStatus::Default;
}

}  // namespace game
