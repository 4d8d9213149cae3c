#pragma once

// The view models of the objects the player builds, furnishes or places, of the location's chests
// (treasures and corpses) and portals, and of its resources: how their views show themselves
// around build mode and walled rooms. Made by the scene ground, one per object, and enabled by
// the object's view.
//
// SceneItemViewModel
//   ResourceSceneItemViewModel: resources.
//   BuildObjectViewModelBase
//     BuildingSceneItemViewModel: walls, floors, benches and the other buildings.
//     HiddenBuildObjectViewModel
//       ChestSceneItemViewModel: treasures and corpses.
//       PortalViewModel: portals.
//       FurnitureViewModel: furniture and traps.
//         SpawnerViewModel: spawners.
//
// The scene-level subscriptions are made only while the player has a current scene; without one
// a refresh clears the kind's members (Reset). An object whose static type the data lacks keeps
// its grid rectangle and cannot be selected.
//
// Threads: main thread only; Set, Subscribe and Refresh run under the model's read guard.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/common/map_rect_property.h"
#include "game/view_models/modules/build/build_hud_state.h"
#include "game/view_models/modules/scene_objects/bench_crafting_view_model.h"
#include "game/view_models/modules/scene_objects/build_mode_view_model.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

struct SceneObjectPlace;
struct SceneObjectType;
struct StaticData;

class BuildObjectViewModelBase : public SceneItemViewModel {
 public:
  core::BoolProperty Selected;
  core::BoolProperty IsUserInOwnSector;
  core::BoolProperty IsOnPvpScene;
  std::shared_ptr<BuildModeViewModel> BuildMode;
  MapRectProperty GridRect;

  VIEW_MODEL(BuildObjectViewModelBase, SceneItemViewModel, VM_FIELD(Selected),
             VM_FIELD(IsUserInOwnSector), VM_FIELD(IsOnPvpScene), VM_FIELD(BuildMode),
             VM_FIELD(GridRect), VM_COMMAND(OnClick))

  // The object's tap in build mode: while BuildMode.CanBeSelected, the object becomes the
  // scene's build target (a local command under the silent policy).
  void OnClick();

  // Whether the place's cell lies in a walled room of the current scene that the player is not
  // in; false without a current scene.
  static bool CheckIsInClosedSpace(core::GuardRef<IGameplayModelReadonly> guard,
                                   const SceneObjectPlace* place);

 protected:
  explicit BuildObjectViewModelBase(std::optional<BuildHudState> buildList)
      : BuildMode(std::make_shared<BuildModeViewModel>(buildList)) {}

  // The base's, then the current scene's build-target changes that concern this object (the
  // event's object is this one, or this one is selected).
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Selected and IsUserInOwnSector false; GridRect keeps its value.
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;

  // The object's static type at the last refresh; null before it or when the data lacks it.
  const std::shared_ptr<const SceneObjectType>& Type() const noexcept { return _type; }

 private:
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  std::shared_ptr<const SceneObjectType> _type;
  bool _hiddenForMissingType = false;
};

class BuildingSceneItemViewModel : public BuildObjectViewModelBase {
 public:
  core::BoolProperty IsWall;
  core::BoolProperty NeedShowRoof;
  core::BoolProperty IsPlayerSceneOwner;
  core::BoolProperty IsHideInBuildMode;

  VIEW_MODEL(BuildingSceneItemViewModel, BuildObjectViewModelBase, VM_FIELD(IsWall),
             VM_FIELD(NeedShowRoof), VM_FIELD(IsPlayerSceneOwner), VM_FIELD(IsHideInBuildMode))

  BuildingSceneItemViewModel() : BuildObjectViewModelBase(BuildHudState::Buildings) {}

 protected:
  // Adds the house-state event, every change of the current scene and its every build-target
  // change.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class HiddenBuildObjectViewModel : public BuildObjectViewModelBase {
 public:
  core::BoolProperty NeedHideInClosedSpace;

  VIEW_MODEL(HiddenBuildObjectViewModel, BuildObjectViewModelBase, VM_FIELD(NeedHideInClosedSpace))

 protected:
  explicit HiddenBuildObjectViewModel(std::optional<BuildHudState> buildList)
      : BuildObjectViewModelBase(buildList) {}

  // Adds every change of the current scene.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Outside the home sector the object hides while it stands in a walled room the player is not
  // in.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class ChestSceneItemViewModel : public HiddenBuildObjectViewModel {
 public:
  core::BoolProperty IsEmptyCorpse;
  // The floor the chest stands on; none when it stands on none.
  core::Property<std::optional<int32_t>> OnFloorId;

  VIEW_MODEL(ChestSceneItemViewModel, HiddenBuildObjectViewModel, VM_FIELD(IsEmptyCorpse),
             VM_FIELD(OnFloorId))

  ChestSceneItemViewModel() : HiddenBuildObjectViewModel(std::nullopt) {}

  // The first building (not furniture) of the scene, in the scene's order, whose position cut
  // toward zero is the chest's cell, (X + 0.5, Y + 0.5) cut toward zero.
  // Furniture is told apart by the static data; without it every building counts.
  static std::optional<int32_t> FloorUnder(const ISpSceneWrapperReadonly& scene,
                                           const StaticData* data, const SceneObjectPlace* place);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class PortalViewModel : public HiddenBuildObjectViewModel {
 public:
  VIEW_MODEL(PortalViewModel, HiddenBuildObjectViewModel)

  PortalViewModel() : HiddenBuildObjectViewModel(std::nullopt) {}
};

class FurnitureViewModel : public HiddenBuildObjectViewModel {
 public:
  core::BoolProperty IsOnFloor;
  std::shared_ptr<BenchCraftingViewModel> BenchCrafting =
      std::make_shared<BenchCraftingViewModel>();
  core::BoolProperty TrapExecuteInProcess;

  VIEW_MODEL(FurnitureViewModel, HiddenBuildObjectViewModel, VM_FIELD(IsOnFloor),
             VM_FIELD(BenchCrafting), VM_FIELD(TrapExecuteInProcess), VM_COMMAND(OnDamage))

  FurnitureViewModel() : FurnitureViewModel(BuildHudState::Furniture) {}
  explicit FurnitureViewModel(std::optional<BuildHudState> buildList)
      : HiddenBuildObjectViewModel(buildList) {}

  // A trap's view reports its strike: a scene attack of the owner on the target under the
  // silent policy; TrapExecuteInProcess holds while the command runs.
  void OnDamage(const AttackInteraction& interaction);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class SpawnerViewModel : public FurnitureViewModel {
 public:
  core::BoolProperty IsActive;
  core::IntProperty ChargesLeft;

  VIEW_MODEL(SpawnerViewModel, FurnitureViewModel, VM_FIELD(IsActive), VM_FIELD(ChargesLeft))

  SpawnerViewModel() : FurnitureViewModel(BuildHudState::Spawners) {}

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class ResourceSceneItemViewModel : public SceneItemViewModel {
 public:
  std::shared_ptr<BuildModeViewModel> BuildMode = std::make_shared<BuildModeViewModel>();

  VIEW_MODEL(ResourceSceneItemViewModel, SceneItemViewModel, VM_FIELD(BuildMode))

  ResourceSceneItemViewModel() = default;
};

}  // namespace game
