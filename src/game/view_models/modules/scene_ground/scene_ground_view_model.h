#pragma once

// The root of the current location's object view models, made by the location's ground view and
// enabled while the location shows: the build grid, build mode and the scene exit as children,
// and one map per object kind keyed by object id, synchronised with the current scene's objects
// at each refresh (an object of two kinds is in both maps). The ground never enables the entries:
// each entry's view does. While a server-kept form is open it changes nothing; without a current
// scene it clears the maps. Main thread only.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/view_models/map.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/actor/player_scene_item_view_model.h"
#include "game/view_models/modules/build/build_view_model.h"
#include "game/view_models/modules/scene_ground/exit_view_model.h"
#include "game/view_models/modules/scene_objects/build_object_view_models.h"
#include "game/view_models/modules/scene_objects/mob_scene_item_view_model.h"
#include "game/view_models/modules/scene_objects/quest_giver_view_model.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

class SceneGroundViewModel final : public RootGameplayRefreshableViewModel {
 public:
  std::shared_ptr<game::GridViewModel> GridViewModel = std::make_shared<game::GridViewModel>();
  std::shared_ptr<game::BuildViewModel> BuildViewModel = std::make_shared<game::BuildViewModel>();
  std::shared_ptr<game::ExitViewModel> ExitViewModel = std::make_shared<game::ExitViewModel>();
  core::Map<int32_t, PlayerSceneItemViewModel> Players;
  core::Map<int32_t, ResourceSceneItemViewModel> Resources;
  // Treasures and corpses.
  core::Map<int32_t, ChestSceneItemViewModel> Chests;
  core::Map<int32_t, MobSceneItemViewModel> Mobs;
  // Buildings that are not furniture.
  core::Map<int32_t, BuildingSceneItemViewModel> Buildings;
  // Furniture that is neither a trap nor a spawner.
  core::Map<int32_t, FurnitureViewModel> Furniture;
  core::Map<int32_t, SpawnerViewModel> Spawners;
  core::Map<int32_t, FurnitureViewModel> Traps;
  core::Map<int32_t, SceneItemViewModel> Decorations;
  core::Map<int32_t, PortalViewModel> Portals;
  core::Map<int32_t, QuestGiverViewModel> QuestGivers;

  VIEW_MODEL(SceneGroundViewModel, RootGameplayRefreshableViewModel, VM_FIELD(GridViewModel),
             VM_FIELD(BuildViewModel), VM_FIELD(ExitViewModel), VM_FIELD(Players),
             VM_FIELD(Resources), VM_FIELD(Chests), VM_FIELD(Mobs), VM_FIELD(Buildings),
             VM_FIELD(Furniture), VM_FIELD(Spawners), VM_FIELD(Traps), VM_FIELD(Decorations),
             VM_FIELD(Portals), VM_FIELD(QuestGivers))

  SceneGroundViewModel() = default;

  // Empties the eleven maps in member order; a map that held entries is pushed to its view.
  void Clear();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;

 private:
  // The last subscription found no current scene: the next refresh with one resubscribes.
  bool _subscribedWithoutScene = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
