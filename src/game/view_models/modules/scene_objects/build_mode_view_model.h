#pragma once

// The build-mode flags of one object of the location, read by its view around build mode:
// whether build mode is on where it counts (the home sector, the onboarding scene, or no scene),
// whether the build list shown is the object's own, the scene's build-mode number, and whether a
// tap in build mode may select the object. Held by the build objects and the resources, enabled
// with them; the walls hide it through Set.
//
// Threads: main thread only; Subscribe and Refresh run under the model's read guard.

#include <optional>

#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/build/build_hud_state.h"

namespace game {

class ISpSceneWrapperReadonly;

class BuildModeViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty IsBuildMode;
  core::BoolProperty IsMatchedBuildMode;
  core::IntProperty BuildMode;  // the current scene's build-mode number, or -1
  core::BoolProperty CanBeSelected;

  VIEW_MODEL(BuildModeViewModel, GameplayRefreshableViewModel, VM_FIELD(IsBuildMode),
             VM_FIELD(IsMatchedBuildMode), VM_FIELD(BuildMode), VM_FIELD(CanBeSelected))

  // The build list the object belongs to; none for chests, portals and resources.
  explicit BuildModeViewModel(std::optional<BuildHudState> selectedBuildMode = std::nullopt)
      : _selectedBuildMode(selectedBuildMode) {}

  // The owner hides the object in build mode: it is then neither matched nor selectable.
  void Set(bool needToHide);

  // Whether a tap in build mode on the scene may select the object: the scene shows the object's
  // build list, the object is not hidden, and a build target, if any, is an existing building.
  bool IsCanBeSelected(const ISpSceneWrapperReadonly* scene) const;

 protected:
  // The build-target changes of the onboarding scene while it is current, else of the sector.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool _needToHide = false;
  std::optional<BuildHudState> _selectedBuildMode;
};

}  // namespace game
