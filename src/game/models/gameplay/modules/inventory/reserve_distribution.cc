/*
 * Plans where the product of a crafting order will lie and records the planned room as
 * reservations on items. Simulate walks the given storages twice, filled slots first and empty
 * ones after, and gives each usable slot a ReserveMovementAction with the amount planned there.
 * Apply writes such a reservation into a real storage with undo, while ApplyOn writes it straight
 * onto one item without undo.
 */
#include "game/models/gameplay/modules/inventory/reserve_distribution.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_sink.h"

namespace game {
namespace {

using ReservationList = std::optional<std::vector<std::shared_ptr<OrderReservation>>>;

// Adds the reservation to the item; the undo puts the item's former list back.
void AddReservation(const std::shared_ptr<InventoryItem>& item, int32_t orderId, int32_t count,
                    UndoSink<ISharedModel>& undo) {
  const bool hadInfo = item->CraftingInfo != nullptr;
  if (!hadInfo) item->CraftingInfo = std::make_shared<CraftingObjectInfo>();
  CraftingObjectInfo& info = *item->CraftingInfo;
  ReservationList former;
  // The former list is copied only when undo is recorded; an absent list is kept as absent, so the
  // undo restores that state too.
  if (undo.Records()) former = info.Reservations;
  if (!info.Reservations) info.Reservations.emplace();
  info.Reservations->push_back(std::make_shared<OrderReservation>(orderId, count));
  if (!undo.Records()) return;
  const std::weak_ptr<InventoryItem> weak = item;
  // The item is held weakly, so the undo does not prolong its life. CraftingInfo is removed only
  // if this call created it.
  undo.Save([weak, info = item->CraftingInfo, hadInfo, former = std::move(former)](ISharedModel&) {
    info->Reservations = former;
    if (const auto held = weak.lock(); held && !hadInfo) held->CraftingInfo.reset();
  });
}

}  // namespace

void ReserveMovementAction::Apply(InventoryStorageWrapper& storage, int32_t index,
                                  UndoSink<ISharedModel>& undo) const {
  if (const auto slot = storage.Slots().One(index)) {
    AddReservation(storage.Items().Required(slot->ItemId), _orderId, _count, undo);
    return;
  }
  // An empty slot has no item to carry the reservation, so a placeholder made with New(0) is
  // stored first and then reserved on.
  std::shared_ptr<InventoryItem> placeholder = RequiredType(_typeId, *_static)->New(0);
  storage.Add(placeholder, index, undo);
  AddReservation(placeholder, _orderId, _count, undo);
}

void ReserveMovementAction::ApplyOn(InventoryItem& item,
                                    std::shared_ptr<OrderReservation> spare) const {
  if (!item.CraftingInfo) item.CraftingInfo = std::make_shared<CraftingObjectInfo>();
  CraftingObjectInfo& info = *item.CraftingInfo;
  if (!info.Reservations) info.Reservations.emplace();
  // The spare object is rewritten only when nobody else holds it. The parameter is taken by value,
  // so a caller must move its pointer in; a copy kept outside raises the count and forces a new
  // allocation.
  if (spare && spare.use_count() == 1) {
    *spare = OrderReservation(_orderId, _count);
  } else {
    spare = std::make_shared<OrderReservation>(_orderId, _count);
  }
  info.Reservations->push_back(std::move(spare));
}

ReserveDistribution::ReserveDistribution(const CraftingOrder& order) : _order(order) {}

int32_t ReserveDistribution::Simulate(const std::vector<MovementSimulationReadonly*>& simulations,
                                      const IStaticDataService& service) const {
  std::shared_ptr<const ItemRecipe> found;
  if (!_recipe) {
    const std::shared_ptr<const StaticData> data = service.Data();
    found = data ? _order.Recipe(*data) : nullptr;
  }
  // `found` owns the looked-up recipe and must outlive this raw pointer.
  const ItemRecipe* const recipe = _recipe ? _recipe : found.get();
  if (!recipe) return 0;
  const auto productId = static_cast<InventoryItemTypeId>(recipe->ProductId);
  const std::shared_ptr<const InventoryItemType> type = RequiredType(productId, service);
  int32_t remains = recipe->Count;
  const SlotTypeId slotType = _order.TargetSlotTypeId;
  // Filling existing stacks first keeps empty slots free for as long as possible.
  for (const bool filled : {true, false}) {
    for (MovementSimulationReadonly* simulation : simulations) {
      if (remains <= 0) break;
      // The stack limit depends on the storage's type, so it is worked out for each simulation; a
      // product without StorableInfo takes one per slot.
      const int32_t limit = type->StorableInfo
                                ? type->StorableInfo->MaxStackSizeIn(&simulation->Storage().Type())
                                : 1;
      auto step = [&](int32_t index, const ItemMock& mock) {
        if (remains <= 0) return false;
        if (!mock.IsEmpty() && mock.TypeId != productId) return true;
        // Earlier reservations use up room just like stored items. For 10 products and a limit of
        // 8, a stack of 5 with nothing reserved takes 3, and an empty slot then takes the other 7.
        // Room may be zero or negative, and the slot is then skipped.
        const int64_t room = static_cast<int64_t>(limit) - mock.Count - mock.Reserved;
        const int64_t count = std::min<int64_t>(remains, room);
        if (count < 1) return true;
        const auto planned = static_cast<int32_t>(count);
        simulation->Movement(index, ReserveMovementAction(productId, _order.Id, planned, service));
        remains -= planned;
        return true;
      };
      if (filled) {
        simulation->FilledSlots(slotType, step);
      } else {
        simulation->EmptySlots(slotType, step);
      }
    }
  }
  // The amount that found a place, which is below the recipe's count when the storages are too
  // full.
  return recipe->Count - remains;
}

}  // namespace game
