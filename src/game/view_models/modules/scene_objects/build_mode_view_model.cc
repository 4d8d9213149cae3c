/*
 * Derives an object's build-mode flags from the scene's build-mode number and the build list given
 * at construction. Set only stores the hide flag and marks the view model dirty; the properties
 * change in Refresh. The number is read as an optional, and no value means build mode is off.
 */
#include "game/view_models/modules/scene_objects/build_mode_view_model.h"

#include <cstdint>

#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

const ISpScenesWrapperReadonly* BuildModeScenesOf(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Scenes() : nullptr;
}

std::optional<int32_t> AsNumber(std::optional<BuildHudState> state) {
  if (!state) return std::nullopt;
  return static_cast<int32_t>(*state);
}

}  // namespace

void BuildModeViewModel::Set(bool needToHide) {
  _needToHide = needToHide;
  MarkAsDirty();
}

void BuildModeViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = BuildModeScenesOf(*guard.Model());
  if (!scenes) return;
  const ISpSceneWrapperReadonly* scene =
      scenes->IsWizardCurrent() ? scenes->Wizard() : scenes->Sector();
  if (scene) subscriber.Enable(scene->OnBuildTargetChanged());
}

void BuildModeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = BuildModeScenesOf(*guard.Model());
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const bool counts = !scene || scene->IsSector() || scenes->IsWizardCurrent();
  const std::optional<int32_t> mode = scene ? scene->BuildMode() : std::nullopt;
  const bool isBuildMode = counts && mode.has_value();
  IsBuildMode.Set(isBuildMode);
  // With no build list AsNumber gives an empty optional, which can't equal the mode here because
  // isBuildMode already requires a value.
  IsMatchedBuildMode.Set(isBuildMode && mode == AsNumber(_selectedBuildMode) && !_needToHide);
  BuildMode.Set(isBuildMode ? *mode : -1);
  CanBeSelected.Set(IsCanBeSelected(scene));
}

bool BuildModeViewModel::IsCanBeSelected(const ISpSceneWrapperReadonly* scene) const {
  if (!scene || !_selectedBuildMode) return false;
  const std::optional<int32_t> mode = scene->BuildMode();
  // A chosen target that is not an existing building blocks selection even when the list matches.
  // With no target this line passes, and the last line alone compares the numbers, so mode 2
  // selects only objects whose list is 2.
  if (scene->BuildTargetId() && (!scene->IsExistingBuildingTarget() || !mode)) return false;
  if (_needToHide) return false;
  return mode && *mode == static_cast<int32_t>(*_selectedBuildMode);
}

}  // namespace game
