/*
 * Keeps the list of chest-opening orders in the player's raid data and guards the rule of one
 * opening at a time. The Ensure methods only check and throw, while Start, Boost, Stop and Remove
 * change the data and hand back an undo state. The changing methods do not repeat all the checks,
 * so a caller runs EnsureCanStart before Start and EnsureCanBoost before Boost, with the same
 * time. Lookups go through All, which reads the current player data at each call.
 */
#include "game/models/gameplay/modules/raids/sp_raids_orders_wrapper.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/raid_list_edits.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

// All returns a reference, so the empty case needs a vector that outlives the call.
const std::vector<std::shared_ptr<RaidChestOpenOrder>>& NoRaidOrders() {
  static const std::vector<std::shared_ptr<RaidChestOpenOrder>> none;
  return none;
}

}  // namespace

const StaticData& SpRaidsOrdersWrapper::StaticRows() const {
  const auto data = Static ? Static->Data() : nullptr;
  if (!data)
    throw base::InvalidOperationException("The chest-opening orders need the static data.");
  return *data;
}

// Returns the live list when there is one, so a loop over it must not call Start, Stop or Remove,
// which can invalidate its iterators.
const std::vector<std::shared_ptr<RaidChestOpenOrder>>& SpRaidsOrdersWrapper::All() const {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->Orders) return NoRaidOrders();
  return *record->RaidsData->Orders;
}

std::shared_ptr<RaidChestOpenOrder> SpRaidsOrdersWrapper::One(int32_t id) const {
  for (const auto& order : All()) {
    if (order && order->Id == id) return order;
  }
  return nullptr;
}

std::shared_ptr<RaidChestOpenOrder> SpRaidsOrdersWrapper::Required(int32_t id) const {
  if (auto order = One(id)) return order;
  std::vector<std::string> held;
  for (const auto& order : All()) {
    if (!order) continue;
    std::string chest;
    // Resolving the chest's type throws when its slot is gone. Catching that here keeps the
    // "couldn't find order" error from being replaced by the route's own; such an order is listed
    // as, for example, "7 → Null".
    try {
      chest = ToString(order->ChestTypeId(Model()));
    } catch (const std::exception&) {
      chest = "Null";  // the chest's slot is gone; the order still names itself
    }
    held.push_back(base::Format("{0} → {1}", order->Id, chest));
  }
  throw core::LogicException("Couldn't find order with [ {0} ] id. There are only: {1}.", id,
                             core::AsFormattedString(held));
}

// Changes nothing. Start itself fails on a missing table or chest, but the table's kind, the
// chest's expiry and the one-order rule are checked only here.
void SpRaidsOrdersWrapper::EnsureCanStart(const ISceneWrapperReadonly& scene, int32_t tableId,
                                          base::DateTime now) const {
  const auto table = scene.RequiredObject(tableId);
  if (!Static || !HasSamePrototype(SceneObjectTypeId::ThiefsTable, table->TypeId, *Static)) {
    throw core::LogicException(
        base::Format("Couldn't start opening: expected [ {0} ] to be [ {1} ], ", tableId,
                     ToString(SceneObjectTypeId::ThiefsTable)) +
        base::Format("but got [ {0} ].", ToString(table->TypeId)));
  }
  const IInventoryWrapperReadonly* container = scene.Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  const auto chest =
      container->RequiredStorage(table.get())->Items().OneAt(SlotTypeId::PvpChestOpen);
  if (!chest) {
    throw core::LogicException("Couldn't start opening: didn't find chest in {0} in [ {1} ] table.",
                               ToString(SlotTypeId::PvpChestOpen), tableId);
  }
  // A chest without PvpChest data has no expiry and passes.
  if (chest->PvpChest && chest->PvpChest->IsExpired(now)) {
    throw core::LogicException(base::Format("Couldn't start opening: chest was expired at [ {0} ] ",
                                            chest->PvpChest->WillExpireAt) +
                               base::Format("while now is [ {0} ].", now));
  }
  if (!All().empty()) {
    throw core::LogicException("Couldn't start opening: Another chest is already opening.");
  }
}

void SpRaidsOrdersWrapper::EnsureCanBoost(int32_t orderId, base::DateTime now) const {
  const auto order = Required(orderId);
  // Checked before the price, because a completed order costs 0 crystals and would pass the
  // account check.
  if (order->IsCompleted(now)) {
    throw core::LogicException("Couldn't boost [ {0} ] order: it's already completed.", orderId);
  }
  const ISpAccountWrapperReadonly* account = Model().User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  account->EnsureHasEnough(order->BoostPrice(now, StaticRows()));
}

UndoStatePtr<IGameplayModel> SpRaidsOrdersWrapper::Start(const ISceneWrapperReadonly& scene,
                                                         int32_t tableId) {
  const auto& record = GameData();
  if (!record || !record->RaidsData) {
    throw base::InvalidOperationException("The player's data has no raid part.");
  }
  // A shared pointer is held so that the undo below keeps this raid part alive and acts on the
  // same object.
  const std::shared_ptr<UserRaidsData> raids = record->RaidsData;
  const auto table = scene.RequiredObject(tableId);
  auto order = std::make_shared<RaidChestOpenOrder>();
  order->Id = raids->NextOrderId;
  // Without a time service the system clock is used.
  const base::DateTime now = Time ? Time->UtcNow() : base::DateTime::UtcNow();
  order->On(scene, *table, now, StaticRows());

  // The counter moves only after On has filled the order, so a failed start uses up no id and
  // leaves the list untouched. With NextOrderId 5 the order gets 5 and the counter becomes 6; the
  // undo takes it back to 5.
  ++raids->NextOrderId;
  UndoStatePtr<IGameplayModel> undo = UndoState::Gameplay([raids] { --raids->NextOrderId; });
  UndoState::SaveTo(raid_lists::Append(raids, &UserRaidsData::Orders, order), undo);
  return undo;
}

// Takes no payment and checks neither the price nor completion. IsCompleted compares with <=, so
// an order set to `now` already counts as completed at `now`.
UndoStatePtr<IGameplayModel> SpRaidsOrdersWrapper::Boost(int32_t orderId, base::DateTime now) {
  const auto order = Required(orderId);
  const base::DateTime was = order->WillBeCompletedAt;
  order->WillBeCompletedAt = now;
  return UndoState::Gameplay([order, was] { order->WillBeCompletedAt = was; });
}

UndoStatePtr<IGameplayModel> SpRaidsOrdersWrapper::Stop(int32_t orderId) {
  const auto order = Required(orderId);
  IGameplayModel& model = Model();
  // Resolved before anything is changed: if the chest is gone, the route throws and the order
  // stays in the list.
  const auto chest = order->OpeningChestRoute.Item(model);
  UndoStatePtr<IGameplayModel> undo =
      UndoState::AsGameplay(order->OpeningChestRoute.Storage(model)->Remove(chest->Id));
  // Both undo states are joined, so undoing the stop brings back the chest and its order together.
  UndoState::SaveTo(Remove(order), undo);
  return undo;
}

// Orders are matched by pointer, not by Id: a separate copy with the same Id removes nothing and
// yields an empty undo.
UndoStatePtr<IGameplayModel> SpRaidsOrdersWrapper::Remove(
    const std::shared_ptr<RaidChestOpenOrder>& order) {
  const auto& record = GameData();
  if (!record || !record->RaidsData) return UndoState::EmptyGameplay();
  return raid_lists::Remove(record->RaidsData, &UserRaidsData::Orders, order);
}

}  // namespace game
