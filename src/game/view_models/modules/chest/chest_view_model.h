#pragma once

// The grid of a scene container (a chest, a corpse, a treasure, a bench's storage) in the
// container sector: one slot cell per regular slot of the container's storage, padded with empty
// cells to full pages of the view's grid, the name of the container's type and, for a chest, its
// name field. The cells hand their gestures to the behaviour the sector passes in. A container
// object that has gone from the current scene (or a scene left) refreshes nothing.
//
// Refreshed by the changes of the scene's container, of the object's storage and of the player's
// equipment. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/chest/chest_name_view_model.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct SceneObjectPlace;

class ChestViewModel : public GameplayRefreshableViewModel {
 public:
  // The cells of one page of the view's grid.
  static constexpr int32_t EmptyMaxSlotsCount = 25;

  core::Collection<IntractableInventoryItemViewModel> ChestItems;
  std::shared_ptr<ChestNameViewModel> ChestName = std::make_shared<ChestNameViewModel>();
  core::IntProperty SceneObjectId;
  core::BoolProperty CanTakeItem;
  core::StringProperty StorageName;
  core::BoolProperty ShowNameField;
  core::Trigger OnChangeItems;

  VIEW_MODEL(ChestViewModel, GameplayRefreshableViewModel, VM_FIELD(ChestItems),
             VM_FIELD(ChestName), VM_FIELD(SceneObjectId), VM_FIELD(CanTakeItem),
             VM_FIELD(StorageName), VM_FIELD(ShowNameField), VM_FIELD(OnChangeItems))

  // The container object of the current scene, where the player stands and who receives the
  // cells' gestures; no refresh is asked for here.
  void Set(int32_t objectId, std::shared_ptr<SceneObjectPlace> playerPlace,
           const std::shared_ptr<IInventoryBehaviour>& inventoryBehavior);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // One record a regular slot, in the ranges' order, then none up to a full page.
  std::vector<std::shared_ptr<InventoryParams>> GetItemsParams(
      int32_t containerId, const InventoryStorageWrapperReadonly& storage);

  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  int32_t _objectId = 0;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  bool _isInited = false;
};

}  // namespace game
