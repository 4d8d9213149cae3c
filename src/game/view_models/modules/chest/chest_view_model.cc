/*
 * Fills the panel of one scene container from the gameplay model. Set stores the object id, the
 * player's place and the gesture receiver, and Refresh does nothing until that has happened.
 * Subscribe and Refresh each look the object up again by id in the current scene, so no model
 * pointer is kept between passes. Refresh then turns the storage's regular slots into cell records
 * through GetItemsParams and hands them to the cell collection.
 */
#include "game/view_models/modules/chest/chest_view_model.h"

#include <cmath>
#include <utility>

#include "core/view_models/collection_setters.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// Null without a user, without scenes or without a current scene; callers treat all three alike.
const ISpSceneWrapperReadonly* ChestPanelCurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

}  // namespace

void ChestViewModel::Set(int32_t objectId, std::shared_ptr<SceneObjectPlace> playerPlace,
                         const std::shared_ptr<IInventoryBehaviour>& inventoryBehavior) {
  _objectId = objectId;
  _playerPlace = std::move(playerPlace);
  // Held weakly: the cells' receiver may be the sector that itself holds this panel, and a strong
  // pointer would then form an ownership cycle.
  _inventoryBehaviour = inventoryBehavior;
  _isInited = true;
}

void ChestViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                               core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (model.HasUser() && model.User().Inventory()) {
    if (const auto equipment = model.User().Inventory()->Equipment()) {
      subscriber.Enable(equipment->OnChanged);
    }
  }
  const ISpSceneWrapperReadonly* scene = ChestPanelCurrentScene(model);
  const IInventoryWrapperReadonly* container = scene ? scene->Inventory() : nullptr;
  // The equipment subscription above is already in place here, so it stays active even when the
  // scene has no container.
  if (!container) return;
  subscriber.Enable(container->OnChanged());
  const auto object = scene->Object(_objectId);
  if (const auto storage = object ? container->Storage(object.get()) : nullptr) {
    subscriber.Enable(storage->OnChanged);
  }
}

void ChestViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_isInited) return;
  const ISpSceneWrapperReadonly* scene = ChestPanelCurrentScene(*guard.Model());
  const auto object = scene ? scene->Object(_objectId) : nullptr;
  const IInventoryWrapperReadonly* container = scene ? scene->Inventory() : nullptr;
  const auto storage = object && container ? container->Storage(object.get()) : nullptr;
  // Leaves the previous cells and name as they were, since nothing has been set yet at this point.
  if (!storage) return;
  SceneObjectId.Set(_objectId);
  const auto statics = _staticDataService->Data();
  const auto type = statics ? object->Type(*statics) : nullptr;
  if (type && type->DescriptionInfo) {
    StorageName.SetLocalizedValue(LocalizedText::ToText(type->DescriptionInfo->Name));
  } else {
    StorageName.Set(std::nullopt);
  }
  core::CollectionSetterExtensions::Set(ChestItems, guard,
                                        GetItemsParams(container->Id(), *storage));
  // Only chests show the field, but the id is bound for other containers too; for them
  // ChestNameViewModel leaves its text alone.
  ShowNameField.Set(object->IsChest());
  ChestName->Set(guard, _objectId);
  // Pushed last, so a listener finds the cells, the storage name and the name field already
  // updated.
  OnChangeItems.Push();
}

std::vector<std::shared_ptr<InventoryParams>> ChestViewModel::GetItemsParams(
    int32_t containerId, const InventoryStorageWrapperReadonly& storage) {
  std::vector<std::shared_ptr<InventoryParams>> params;
  const auto behaviour = _inventoryBehaviour.lock();
  for (const int32_t index : storage.Type().SlotsOf(SlotTypeId::Regular)) {
    auto location = std::make_shared<InventoryParams>();
    location->SetIndex(index)
        .SetStorageId(storage.Id())
        .SetContainerId(containerId)
        .SetPlayerPlace(_playerPlace)
        .SetMovingBehaviour(behaviour);
    params.push_back(std::move(location));
  }
  const auto capacity = static_cast<double>(params.size());
  // Rounds up to whole pages: 30 slots give ceil(30 / 25) * 25 = 50 records, the last 20 of them
  // null; 25 stay 25 and 0 stays 0. The capacity is a double so that the division keeps its
  // fraction.
  const auto padded =
      static_cast<size_t>(std::ceil(capacity / EmptyMaxSlotsCount) * EmptyMaxSlotsCount);
  params.resize(padded);
  return params;
}

}  // namespace game
