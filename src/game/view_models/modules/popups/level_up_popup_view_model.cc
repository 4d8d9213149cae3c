/*
 * Shows the hero's level as read from the gameplay model at enabling, and holds in-game
 * notifications meanwhile. The pause in OnEnabled and the resume in OnDisabled form a pair, so
 * neither may be skipped.
 */
#include "game/view_models/modules/popups/level_up_popup_view_model.h"

#include <cstdint>

#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void LevelUpPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  _notifications->PauseEnqueue();
  core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
  const int32_t level = guard.Model()->User().Hero()->Level();
  LevelInfo.Set(_localization->LocalizeFormat(NewLevelKey, level));
}

void LevelUpPopupViewModel::OnDisabled() {
  WindowSimpleViewModel::OnDisabled();
  _notifications->ResumeEnqueue();
}

}  // namespace game
