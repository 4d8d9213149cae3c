/*
 * Shows the storage of the player's first horse as cells for pockets, bags, saddle, horseshoes and
 * chests, plus the contents of up to two bags. Set supplies the player's place and the moving
 * behaviour that GetInventoryParam puts into the cell addresses. Subscribe listens to the
 * container, the horse's storage and the bags' contents, and Refresh maps the slot ranges to
 * cells. A newly seen bag makes the panel subscribe again, as its contents are a separate storage.
 * Dragging an item reaches the panel through the callback in those addresses and updates the
 * highlights.
 */
#include "game/view_models/modules/transports/horse_inventory_view_model.h"

#include <string>
#include <utility>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/dragged_item_slots.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& HorsePanelLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HorseInventoryViewModel");
  return log;
}

// The transports' container and the horse's storage in it; nulls without a player, a container or
// a horse.
std::pair<const ISpInventoryWrapperReadonly*,
          std::shared_ptr<const InventoryStorageWrapperReadonly>>
HorseStorageOf(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return {};
  const ISpUserWrapperReadonly& user = model.User();
  const auto* transports = user.Transports();
  const auto* inventory = transports ? transports->Inventory() : nullptr;
  const auto horse = HorseInventoryViewModel::HorseOf(user);
  if (!inventory || !horse) return {};
  // The storage can still be null beside a valid container, but a storage never comes without its
  // container. Refresh relies on this and checks only the storage.
  return {inventory, inventory->Storage(horse.get())};
}

}  // namespace

void HorseInventoryViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                  const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) {
  _playerPlace = std::move(playerPlace);
  _inventoryBehaviour = inventoryBehaviour;
  // Cell addresses already built hold the previous place and behaviour, so they have to be built
  // again.
  MarkAsDirtyAndResubscribe();
}

// Builds the full address of one slot (container, storage and index) together with what a move
// from it needs.
std::shared_ptr<InventoryParams> HorseInventoryViewModel::GetInventoryParam(int32_t containerId,
                                                                            int32_t storageId,
                                                                            int32_t index) {
  auto location = std::make_shared<InventoryParams>();
  location->SetContainerId(containerId)
      .SetStorageId(storageId)
      .SetIndex(index)
      .SetPlayerPlace(_playerPlace)
      .SetMovingBehaviour(_inventoryBehaviour.lock())
      .SetSetHighlitedSlots([weak = WeakFrom(this)](const std::shared_ptr<IInventoryItem>& item) {
        if (const auto panel = weak.lock()) panel->HiglightCorrectItem(item);
      });
  return location;
}

std::shared_ptr<Transport> HorseInventoryViewModel::HorseOf(const ISpUserWrapperReadonly& user) {
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return nullptr;
  const auto horses = transports->Of(TransportTypeId::Horse);
  // Only the first horse in the list is used; the panel has no notion of a second one.
  return horses.empty() ? nullptr : horses.front();
}

// Finds the largest storage among all item types that fit a horse's bag slot, not just the bags
// now worn. Both bag grids are built with this length, so they stay equally long when a bag is
// changed. If the fitting types have 6 and 12 slots, the result is 12; without static data it is
// 0.
int32_t HorseInventoryViewModel::GetBackpackStorageMaxSize() const {
  const auto data = _staticDataService->Data();
  if (!data || !data->Inventory) return 0;
  int32_t max = 0;
  for (const auto& type : data->Inventory->Items) {
    if (!type || !type->EquipmentInfo) continue;
    const EquipmentTypeInfo& equipment = *type->EquipmentInfo;
    if (!equipment.Slots) {
      // A broken row cannot be a horse bag: the rest of the panel keeps working.
      HorsePanelLog().Warn(ToString(type->Id) + " has EquipmentInfo.EquipmentPartIds null.");
      continue;
    }
    // Both conditions matter: the item must carry a storage of its own and be allowed in the
    // horse's bag slot, so bags meant for other slots do not enlarge the grid.
    if (!equipment.BackpackInfo || !equipment.IsAppropriateFor(SlotTypeId::TransportBackpack)) {
      continue;
    }
    const auto content = data->Inventory->Storage(equipment.BackpackInfo->StorageTypeId);
    if (content && content->Size() > max) max = content->Size();
  }
  return max;
}

std::vector<std::shared_ptr<InventoryParams>> HorseInventoryViewModel::GetBackpackSlots(
    const IInventoryWrapperReadonly& inventory, const InventoryStorageWrapperReadonly& horseStorage,
    int32_t slot, int32_t position, int32_t max) {
  // The result has max entries on every return path, and a null entry stands for a cell without a
  // slot. An empty bag slot therefore gives a list of nulls.
  std::vector<std::shared_ptr<InventoryParams>> cells(static_cast<size_t>(max));
  const auto bag = horseStorage.Items().OneAt(slot);
  if (!bag) return cells;
  if (position < BagsCount) {
    auto& seen = _bagIds[static_cast<size_t>(position)];
    if (seen != bag->Id) {
      // The id is stored before the new subscription is requested, so the refresh that follows
      // sees the same bag and does not ask again. Without the request, changes inside a newly
      // equipped bag would go unnoticed, since Subscribe covered only the bags present when it
      // ran.
      seen = bag->Id;
      MarkAsDirtyAndResubscribe();
    }
  }
  const auto type = bag->Type(*_staticDataService);
  if (!type || !type->EquipmentInfo || !type->EquipmentInfo->IsBackpack()) return cells;
  const auto content = inventory.Storage(bag.get());
  if (!content || content->Type().Slots.empty()) return cells;
  const SlotRange& range = content->Type().Slots.front();
  // The slot number serves as the cell position too, so it is kept within 0 and max - 1. With
  // slots 0 to 6, end excluded, and max 12, cells 0 to 5 get addresses and 6 to 11 stay null.
  for (int32_t i = range.Start; i < range.End && i < max; ++i) {
    if (i < 0) continue;
    cells[static_cast<size_t>(i)] = GetInventoryParam(content->InventoryId(), content->Id(), i);
  }
  return cells;
}

void HorseInventoryViewModel::HiglightCorrectItem(const std::shared_ptr<IInventoryItem>& item) {
  // This runs from a cell's callback rather than from Refresh, so it has to obtain a model guard
  // itself.
  auto guard = _model->ReadOrUseCurrent();
  const auto [type, slotTypes] = SlotsOfDraggedItem(*guard.Model(), *_staticDataService, item);
  // These cells decide by slot type, while the pockets and the chest below are switched by a plain
  // flag.
  for (const auto& cell : {Horseshoes, Saddle, Backpack1, Backpack2}) {
    cell->SetHighlited(guard, slotTypes);
  }
  const bool present = item != nullptr;
  // An item of unknown type counts as no chest, so it lights the pockets. A chest lights only
  // Chest1 of these three, and a null item turns all three off.
  const bool chest = type && type->IsPvpChest();
  Pocket1->IsHiglight.Set(present && !chest);
  Pocket2->IsHiglight.Set(present && !chest);
  Chest1->IsHiglight.Set(present && chest);
}

void HorseInventoryViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const auto [inventory, storage] = HorseStorageOf(*guard.Model());
  if (!inventory) return;
  // Enabled before the storage check, so a container change can still wake the panel while the
  // horse has no storage.
  subscriber.Enable(inventory->OnChanged());
  if (!storage) return;
  subscriber.Enable(storage->OnChanged);
  const SlotRange* bags = FirstRangeOf(storage->Type(), SlotTypeId::TransportBackpack);
  if (!bags) return;
  for (int32_t slot = bags->Start; slot < bags->End; ++slot) {
    const auto bag = storage->Items().OneAt(slot);
    // Each equipped bag has its own storage in the same container; empty slots and bags without a
    // storage are skipped.
    const auto content = bag ? inventory->Storage(bag.get()) : nullptr;
    if (content) subscriber.Enable(content->OnChanged);
  }
}

void HorseInventoryViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto [inventory, storage] = HorseStorageOf(*guard.Model());
  if (!storage) return;
  const auto bagsEmpty = [this] {
    IsBags1Empty.Set(Bags1Slots.Count() == 0);
    IsBags2Empty.Set(Bags2Slots.Count() == 0);
  };
  // RefreshCells may throw after replacing only some of the cells. The empty flags are then still
  // brought in line with the bag lists as they are, and the exception goes on to the caller.
  try {
    RefreshCells(guard, *inventory, *storage);
  } catch (...) {
    bagsEmpty();
    throw;
  }
  bagsEmpty();
}

void HorseInventoryViewModel::RefreshCells(core::GuardRef<IGameplayModelReadonly> guard,
                                           const IInventoryWrapperReadonly& inventory,
                                           const InventoryStorageWrapperReadonly& storage) {
  const int32_t containerId = inventory.Id();
  const int32_t storageId = storage.Id();
  // A cell of a range's second slot exists only where the range has one.
  const auto second = [&](const SlotRange& range) {
    // For a range starting at 4 with two slots the second cell gets index 5; with one slot it gets
    // null, so it never points into the neighbouring range.
    return range.Size() > 1 ? GetInventoryParam(containerId, storageId, range.Start + 1)
                            : std::shared_ptr<InventoryParams>();
  };
  for (const SlotRange& range : storage.Type().Slots) {
    const auto first = GetInventoryParam(containerId, storageId, range.Start);
    switch (range.Type) {
      case SlotTypeId::Regular:
        Pocket1->Set(guard, first);
        Pocket2->Set(guard, second(range));
        break;
      case SlotTypeId::TransportBackpack: {
        Backpack1->Set(guard, first);
        Backpack2->Set(guard, second(range));
        // Computed once and passed for both bags, which keeps the two lists the same length.
        const int32_t max = GetBackpackStorageMaxSize();
        core::CollectionSetterExtensions::Set(
            Bags1Slots, guard, GetBackpackSlots(inventory, storage, range.Start, 0, max));
        const auto bag2 =
            range.Size() > 1
                ? GetBackpackSlots(inventory, storage, range.Start + 1, 1, max)
                : std::vector<std::shared_ptr<InventoryParams>>(static_cast<size_t>(max));
        core::CollectionSetterExtensions::Set(Bags2Slots, guard, bag2);
        break;
      }
      case SlotTypeId::Saddle:
        Saddle->Set(guard, first);
        break;
      case SlotTypeId::Horseshoes:
        Horseshoes->Set(guard, first);
        break;
      case SlotTypeId::HorsePvpChest:
        Chest1->Set(guard, first);
        // Chest2 is cleared whatever the size of the range; only the first chest slot is ever
        // shown.
        Chest2->Set(guard, nullptr);
        break;
      // Ranges of other slot types have no cell in this panel and are passed over.
      default:
        break;
    }
  }
}

}  // namespace game
