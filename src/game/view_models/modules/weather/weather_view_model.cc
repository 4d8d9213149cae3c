/*
 * Chooses one scene from the user's model and relies on it twice: Subscribe asks to be refreshed
 * when that scene's build target changes, and Refresh recomputes the flag from the scene's build
 * mode.
 */
#include "game/view_models/modules/weather/weather_view_model.h"

#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

const ISpSceneWrapperReadonly* OwnScene(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  if (!scenes) return nullptr;
  // The chosen scene may itself be null, so both callers test the result before using it.
  return scenes->IsWizardCurrent() ? scenes->Wizard() : scenes->Sector();
}

}  // namespace

void WeatherViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  if (const ISpSceneWrapperReadonly* scene = OwnScene(*guard.Model())) {
    subscriber.Enable(scene->OnBuildTargetChanged());
  }
}

void WeatherViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpSceneWrapperReadonly* scene = OwnScene(*guard.Model());
  // With no scene the flag is set to false instead of keeping its last value.
  BuildModeEnabled.Set(scene && scene->IsBuildMode());
}

}  // namespace game
