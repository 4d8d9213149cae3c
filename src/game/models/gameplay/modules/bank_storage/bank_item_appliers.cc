/*
 * Moves a stored bank entry into the player's inventory and returns one undo for the whole move.
 * InventoryBankItemApplier resolves the entry's inventory item type, picks a specific applier or
 * the default one, and passes the state on to it. The chosen applier places items first and then
 * removes the same number from the bank entry, saving both steps into the same undo. Validate runs
 * its checks on the model ahead of time and changes nothing.
 */
#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

SpBankStorageWrapper& AppliedBank(SpUserWrapper& user) {
  SpBankStorageWrapper* bank = user.BankStorage();
  if (!bank) throw base::InvalidOperationException("The player has no bank storage.");
  return *bank;
}

// The inventory item type the entry's good stands for; LogicException when there is none.
std::shared_ptr<const InventoryItemType> AppliedItemType(const BankItem& entry,
                                                         const IStaticDataService& statics) {
  // A good that is missing from the static data and a good without inventory data fail in the same
  // way, so callers get a usable type or an exception.
  const std::shared_ptr<const BankItemType> good = entry.Type(statics);
  if (!good || !good->InventoryData) {
    throw core::LogicException("Bank item '{0}' was not found.", entry.TypeId);
  }
  return RequiredType(good->InventoryData->ItemTypeId, statics);
}

// A new item of the type with `count` units, its durability scaled by the entry's coefficient
// and rounded, halves away from zero, through the checked conversion.
std::shared_ptr<InventoryItem> NewAppliedItem(const InventoryItemType& type, int32_t count,
                                              const BankItem& entry) {
  std::shared_ptr<InventoryItem> item = type.New(count);
  // Items without a durability and entries without a coefficient keep the values the type gave
  // them. A durability of 50 with a coefficient of 0.25 gives 12.5, which becomes 13.
  if (entry.DurabilityCoefficient && item->EquipmentInfo && item->EquipmentInfo->Durability) {
    item->EquipmentInfo->Durability = Rounded(
        static_cast<double>(*item->EquipmentInfo->Durability) * *entry.DurabilityCoefficient,
        MidpointRounding::AwayFromZero);
  }
  return item;
}

// The home sector's furniture storage; LogicException when the sector has none.
IInventoryWrapperReadonly::ReadonlyStoragePtr FurnitureStorage(
    const IGameplayModelReadonly& model) {
  // A missing scenes part, sector or inventory passes down the chain as null and ends in the one
  // failure below.
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  const IInventoryWrapperReadonly* inventory = sector ? sector->Inventory() : nullptr;
  if (!inventory) {
    throw core::LogicException("Storage of type '{0}' was not found.", StorageTypeId::Furniture);
  }
  return inventory->RequiredStorage(StorageTypeId::Furniture);
}

// LogicException unless the storage has a free furniture slot for each of `count` items.
void RequireFreeFurnitureSlots(const InventoryStorageWrapperReadonly& storage, int32_t count) {
  int32_t free = 0;
  for (const int32_t index : storage.Type().SlotsOf(SlotTypeId::Furniture)) {
    // Stops as soon as enough slots are found. A count of zero or less therefore passes even when
    // the storage is full.
    if (free >= count) break;
    // An index with nothing in Slots is free. With slots 0, 1 and 2 and only slot 1 taken, a count
    // of 2 passes and a count of 3 throws.
    if (!storage.Slots().Exists(index)) ++free;
  }
  if (free < count) {
    throw core::LogicException("Free slot of type '{0}' was not found.", SlotTypeId::Furniture);
  }
}

}  // namespace

std::shared_ptr<BankItem> BankItemApplierState::AsItem(SpUserWrapper& user) const {
  SpBankStorageWrapper& bank = AppliedBank(user);
  if (Id != 0) return bank.RequiredItem(Id);
  if (!Type) throw base::ArgumentNullException("Type");
  return bank.RequiredItem(Type->Id);
}

bool FurnitureBankItemApplier::IsAppropriateFor(const InventoryItemType& type) const {
  // Without static data or a scene representation the type is not treated as furniture, and the
  // item is left to the default applier.
  const auto scene = Static ? type.SceneRepresentation(*Static) : nullptr;
  return scene && scene->IsFurniture();
}

UndoStatePtr<IGameplayModel> FurnitureBankItemApplier::Apply(IGameplayModel& model,
                                                             const BankItemApplierState& state) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper* scenes = user.Scenes();
  SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
  InventoryWrapper* inventory = sector ? sector->Inventory() : nullptr;
  if (!inventory) {
    throw core::LogicException("Storage of type '{0}' was not found.", StorageTypeId::Furniture);
  }
  // The storage, the entry, its type and the free slots are all resolved before the first
  // addition, so a failure in any of them leaves nothing to take back.
  const InventoryWrapper::StoragePtr storage = inventory->RequiredStorage(StorageTypeId::Furniture);
  const std::shared_ptr<BankItem> entry = state.AsItem(user);
  const std::shared_ptr<const InventoryItemType> type = AppliedItemType(*entry, *Static);
  RequireFreeFurnitureSlots(*storage, entry->Count);

  // Every item takes a free slot of its own; should an addition fail all the same, the items
  // added so far are taken back before the failure leaves.
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Declared after `undo`, so it is destroyed first, while the collected states still exist.
  UndoOnFailure rollback(undo, model);
  for (int32_t added = 0; added < entry->Count; ++added) {
    // The free index is asked for again on each pass, because the previous addition has taken its
    // slot. An entry of 3 ends up as three single items in three slots.
    const int32_t index = storage->Slots().RequiredFreeIndex(SlotTypeId::Furniture);
    UndoState::SaveTo(UndoState::AsGameplay(storage->Add(type->New(1), index)), undo);
  }
  rollback.Dismiss();
  // Removes the whole count, matching the loop above. Saving the removal into the same undo lets
  // one revert cover both the storage and the bank.
  UndoState::SaveTo(AppliedBank(user).Remove(entry, entry->Count), undo);
  return undo;
}

void FurnitureBankItemApplier::Validate(const IGameplayModelReadonly& model,
                                        const InventoryItemType& /*type*/, int32_t count) const {
  RequireFreeFurnitureSlots(*FurnitureStorage(model), count);
}

void DefaultInventoryBankItemApplier::Validate(const IGameplayModelReadonly& model,
                                               const InventoryItemType& type,
                                               int32_t /*count*/) const {
  const IInventoryWrapperReadonly* inventory = model.User().Inventory();
  const auto composite = inventory ? inventory->PocketsWithBackpack() : nullptr;
  // A player without an inventory or without the combined storage gets the same no-space error as
  // one whose storage is full.
  if (!composite || !composite->CanPutAny(type.Id)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Bank_NoSpaceInInventory),
                               "Cannot apply item: no space in inventory.");
  }
}

UndoStatePtr<IGameplayModel> DefaultInventoryBankItemApplier::Apply(
    IGameplayModel& model, const BankItemApplierState& state) {
  SpUserWrapper& user = model.User();
  SpInventoryWrapper* inventory = user.Inventory();
  if (!inventory) throw base::InvalidOperationException("The player has no inventory.");
  const std::shared_ptr<BankItem> entry = state.AsItem(user);
  const std::shared_ptr<const InventoryItemType> type = AppliedItemType(*entry, *Static);
  // A type without storable data counts as unstackable, so it moves one item at a time.
  const int32_t maxStack = type->StorableInfo ? type->StorableInfo->MaxStackSize : 1;
  // An entry of 25 with a stack size of 10 moves at most 10 in this call and leaves 15 in the bank
  // for later calls.
  const int32_t count = std::min(entry->Count, maxStack);

  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  int32_t moved = 0;
  // The order sets the preference: the backpack is tried only when the pockets are absent or have
  // no free regular slot.
  for (const auto& storage : {inventory->Pockets(), inventory->Backpack()}) {
    if (!storage) continue;
    const std::optional<int32_t> index = storage->Slots().FreeIndex(SlotTypeId::Regular);
    if (!index) continue;
    UndoState::SaveTo(
        UndoState::AsGameplay(storage->Add(NewAppliedItem(*type, count, *entry), *index)), undo);
    moved = count;
    break;
  }
  // No free slot was found, so the units are spread over existing stacks. Put may place fewer than
  // asked: with a count of 10 and room for 4, Distributed is 4 and only 4 leave the bank.
  if (moved == 0) {
    PutResult result;
    UndoState::SaveTo(
        UndoState::AsGameplay(inventory->PocketsWithBackpack()->Put(type->Id, count, result)),
        undo);
    moved = result.Distributed;
  }
  // The bank gives up exactly what was placed, which keeps the total number of items unchanged.
  // When nothing fits, the entry stays as it was and no exception is raised.
  if (moved > 0) UndoState::SaveTo(AppliedBank(user).Remove(entry, moved), undo);
  return undo;
}

InventoryBankItemApplier::InventoryBankItemApplier(IGameplayModel& model)
    : BankItemApplier(model), _default(std::make_unique<DefaultInventoryBankItemApplier>()) {
  // The default applier is kept out of this list because it accepts every type and would hide any
  // applier placed after it.
  _specific.push_back(std::make_unique<FurnitureBankItemApplier>());
}

SpecificInventoryBankItemApplier& InventoryBankItemApplier::Chosen(
    const InventoryItemType& type) const {
  // The first match wins, so the order of the list matters if two appliers accept the same type.
  // The returned reference points to an object this applier owns.
  for (const auto& applier : _specific) {
    if (applier->IsAppropriateFor(type)) return *applier;
  }
  return *_default;
}

void InventoryBankItemApplier::Validate(const BankItemType& type, int32_t count) const {
  // A good without inventory data passes unchecked here, whereas Apply throws a LogicException for
  // it.
  if (!type.InventoryData) return;
  const auto itemType = RequiredType(type.InventoryData->ItemTypeId, *Static);
  Chosen(*itemType).Validate(*Model, *itemType, count);
}

UndoStatePtr<IGameplayModel> InventoryBankItemApplier::Apply(const BankItemApplierState& state) {
  // The entry is looked up here only to choose the applier. The chosen one resolves it again from
  // the same state, so the bank must not change in between.
  const std::shared_ptr<BankItem> entry = state.AsItem(Model->User());
  const auto itemType = AppliedItemType(*entry, *Static);
  return Chosen(*itemType).Apply(*Model, state);
}

}  // namespace game
