#pragma once

// The crafting progress shown on a bench of the location: whether the bench's order runs, the
// product, how many products wait in the bench's crafting slot, how many the order still makes,
// the product's stack size and a seed for the view's random placement. The furniture's view
// model hands it the bench object at each of its refreshes.
//
// Threads: main thread only; Set, Subscribe and Refresh run under the model's read guard.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/model_ref.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class BenchCraftingViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty InProgress;
  core::IntProperty ProductTypeId;
  core::IntProperty CraftedItemsCount;
  core::IntProperty InProgresItemsCount;
  core::IntProperty MaxItemsCount;
  core::IntProperty RandomSeed;
  std::shared_ptr<IStaticDataService> StaticDataService =
      core::PullRequired<IStaticDataService>().Get();
  core::ModelRef<SceneObject> SceneObjectRef;

  VIEW_MODEL(BenchCraftingViewModel, GameplayRefreshableViewModel, VM_FIELD(InProgress),
             VM_FIELD(ProductTypeId), VM_FIELD(CraftedItemsCount), VM_FIELD(InProgresItemsCount),
             VM_FIELD(MaxItemsCount), VM_FIELD(RandomSeed))

  // Keeps the guarded reference to the bench and marks the view model dirty.
  void Set(core::GuardRef<IGameplayModelReadonly> guard,
           const std::shared_ptr<SceneObject>& sceneObject);
  // Every member false or 0.
  void Reset();

 protected:
  // Every change of the player's crafting.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Without the bench, its bench part or the selected recipe's row: Reset.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
