#include "game/view_models/modules/inventory/inventory_view_model.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& InventoryPanelLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("InventoryViewModel");
  return log;
}

const IInventoryWrapperReadonly* PanelInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

}  // namespace

void InventoryViewModel::ResetButtonState() {
  CanApplyItem.Set(false);
  CanDivideItem.Set(false);
  CanDeleteItem.Set(false);
  UseButtonText.Set(_localization->Localize(InventoryButtonUseButtonKey));
}

void InventoryViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                             const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) {
  // The records carry the place and the behaviour: the same again keeps them.
  if (playerPlace != _playerPlace || inventoryBehaviour != _behaviour.lock()) {
    ++_recordsGeneration;
  }
  _playerPlace = std::move(playerPlace);
  _behaviour = inventoryBehaviour;
  MarkAsDirty();
}

void InventoryViewModel::SetMarkCallback(int32_t sceneObjectId, InventoryItemAction markRequired) {
  // The records call the callback set last (through the panel), so only another object or a
  // callback given or taken away makes them anew.
  if (_sceneObjectId != sceneObjectId || !markRequired != !_markRequired) ++_recordsGeneration;
  _sceneObjectId = sceneObjectId;
  _markRequired = std::move(markRequired);
}

void InventoryViewModel::OnApplyClick() {
  if (const auto behaviour = InventoryBehaviour()) behaviour->OnApplyClick();
}
void InventoryViewModel::OnDivideClick() {
  if (const auto behaviour = InventoryBehaviour()) behaviour->OnDivideClick();
}
void InventoryViewModel::OnDeleteClick() {
  if (const auto behaviour = InventoryBehaviour()) behaviour->OnDeleteClick();
}
void InventoryViewModel::OnPutAllClick() {
  if (const auto behaviour = InventoryBehaviour()) behaviour->OnPutAllClick();
}

void InventoryViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  _backpackId.reset();
  // A subscription made anew fills both lists at its first refresh.
  *_changed = Changed{};
  const auto* inventory = PanelInventory(*guard.Model());
  if (!inventory) return;
  _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
  const auto equipment = inventory->Equipment();
  if (equipment) subscriber.Enable(equipment->OnChanged);
  // Which lists the change concerns: a cell shows its own slot and what the hero wears.
  const auto changed = _changed;
  const auto both = [changed](const core::GuardRef<IGameplayModelReadonly>&) {
    changed->pockets = true;
    changed->backpack = true;
  };
  subscriber.EnableCustom(inventory->OnChanged(), both);
  if (equipment) subscriber.EnableCustom(equipment->OnChanged, both);
  if (const auto pockets = inventory->Pockets()) {
    subscriber.EnableCustom(
        pockets->OnChanged,
        [changed](const core::GuardRef<IGameplayModelReadonly>&) { changed->pockets = true; });
  }
  if (const auto backpack = inventory->Backpack()) {
    subscriber.EnableCustom(
        backpack->OnChanged,
        [changed](const core::GuardRef<IGameplayModelReadonly>&) { changed->backpack = true; });
  }
}

void InventoryViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* inventory = PanelInventory(*guard.Model());
  if (!inventory) return;
  const auto backpack = inventory->Backpack();
  // A backpack put on, swapped or taken off since the subscription: follow the one worn now.
  if (WornBackpackId(inventory) != _backpackId) MarkAsDirtyAndResubscribe();
  const auto pockets = inventory->Pockets();
  const int32_t containerId = pockets ? pockets->InventoryId() : 0;
  // A list is filled again when its records were made anew, its storage, the container or the
  // equipment changed, or the static data set is another; a rebinding to the same screen, or a
  // change of the other storage only, leaves its cells as they are.
  const auto statics = _static->Data();
  if (_filledFor.owner_before(statics) || statics.owner_before(_filledFor) ||
      _filledFor.expired()) {
    _changed->pockets = true;
    _changed->backpack = true;
  }
  _filledFor = statics;
  const Changed changed = *_changed;
  *_changed = Changed{false, false};
  bool made = false;
  const auto& pocketRecords = GetItemsParams(containerId, pockets.get(), _pocketRecords, made);
  if (made || changed.pockets) {
    core::CollectionSetterExtensions::Set(PocketItems, guard, pocketRecords);
  }
  made = false;
  const auto& backpackRecords = GetItemsParams(containerId, backpack.get(), _backpackRecords, made);
  if (made || changed.backpack) {
    core::CollectionSetterExtensions::Set(BackpackItems, guard, backpackRecords);
  }
}

const std::vector<std::shared_ptr<InventoryParams>>& InventoryViewModel::GetItemsParams(
    int32_t containerId, const InventoryStorageWrapperReadonly* storage, ListRecords& kept,
    bool& made) {
  const auto size = static_cast<size_t>(GetStorageMaxSize(storage));
  const std::optional<int32_t> storageId =
      storage ? std::optional<int32_t>(storage->Id()) : std::nullopt;
  // The same slots for the same screen: the cells get the records they hold.
  if (kept.generation == _recordsGeneration && kept.containerId == containerId &&
      kept.storageId == storageId && kept.records.size() == size) {
    return kept.records;
  }
  made = true;
  kept.generation = _recordsGeneration;
  kept.containerId = containerId;
  kept.storageId = storageId;
  kept.records.assign(size, nullptr);
  auto& params = kept.records;
  if (!storage) return params;
  const auto behaviour = InventoryBehaviour();
  InventoryItemAction highlight;
  InventoryItemAction mark;
  if (_markRequired) {
    mark = [weak = WeakFrom(this)](const std::shared_ptr<IInventoryItem>& item) {
      const auto self = weak.lock();
      if (self && self->_markRequired) self->_markRequired(item);
    };
  }
  if (behaviour) {
    highlight = [weak = std::weak_ptr<IInventoryBehaviour>(behaviour)](
                    const std::shared_ptr<IInventoryItem>& item) {
      if (const auto alive = weak.lock()) alive->HighlightItem(item);
    };
  }
  for (size_t i = 0; i < params.size(); ++i) {
    auto location = std::make_shared<InventoryParams>();
    location->SetIndex(static_cast<int32_t>(i))
        .SetContainerId(containerId)
        .SetStorageId(storage->Id())
        .SetPlayerPlace(_playerPlace)
        .SetMovingBehaviour(behaviour)
        .SetSetHighlitedSlots(highlight);
    location->SceneObjectId = _sceneObjectId;
    location->MarkRequired = mark;
    params[i] = std::move(location);
  }
  return params;
}

int32_t InventoryViewModel::GetStorageMaxSize(const InventoryStorageWrapperReadonly* storage) {
  const auto statics = _static->Data();
  if (!statics || !statics->Inventory) return 0;
  if (storage && storage->Type().Id == StorageTypeId::Pockets) {
    const auto pockets = statics->Inventory->Storage(StorageTypeId::Pockets);
    return pockets ? pockets->Size() : 0;
  }
  // Walking every item type on each refresh is what the panel cannot afford: once a data set.
  if (!_sizedFor.owner_before(statics) && !statics.owner_before(_sizedFor) &&
      !_sizedFor.expired()) {
    return _largestBackpack;
  }
  int32_t largest = 0;
  for (const auto& type : statics->Inventory->Items) {
    if (!type || !type->EquipmentInfo) continue;
    const auto& equipment = *type->EquipmentInfo;
    if (!equipment.Slots) {
      // A bad row is skipped, so that the grid still follows the backpacks that are right.
      InventoryPanelLog().Warn(base::Format("{0} has EquipmentInfo.EquipmentPartIds null.",
                                            static_cast<int32_t>(type->Id)));
      continue;
    }
    if (!equipment.IsBackpack() || !equipment.IsAppropriateFor(SlotTypeId::Backpack)) continue;
    const auto bag = statics->Inventory->Storage(equipment.BackpackInfo->StorageTypeId);
    if (bag) largest = std::max(largest, bag->Size());
  }
  _sizedFor = statics;
  _largestBackpack = largest;
  return largest;
}

}  // namespace game
