/*
 * Restricts where a pvp chest may be moved and how many the hero may carry; other items pass
 * untouched. Validate first rejects an expired chest, then certain scene objects as targets, and
 * last applies the transport rules, which need a transport inventory. A chest leaving the
 * transport is checked against the raid data's limit, using the number that CarriedChests finds on
 * the player.
 */
#include "game/models/gameplay/modules/inventory/reactors/pvp_chest_movement_reactor.h"

#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kChestMisplaced =
    static_cast<int32_t>(ErrorCodes::Inventory_PvpChestCannotBePlacedHere);

}  // namespace

void PvpChestMovementReactor::Validate(const MoveRoute& route, int32_t /*count*/,
                                       base::DateTime now) const {
  SpUserWrapper& user = _model.User();
  const MoveRouteSlice from = route.From(_model);
  const std::shared_ptr<InventoryItem>& item = from.Item();
  if (!item || !item->IsPvpChest()) return;
  const std::string type = ToString(item->TypeId);
  // Expiry is tested before the target is resolved, so an expired chest cannot be moved even
  // within the inventory it lies in.
  if (item->PvpChest->IsExpired(now)) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Inventory_PvpChestCannotMoveExpired),
        "Couldn't move pvp chest [ {0} ]: it is expired.", type);
  }
  const MoveRouteSlice to = route.To(_model);
  // No owner means that the target is not a scene object's storage, and these three refusals do
  // not apply.
  if (const auto owner = to.SceneObject(user)) {
    if (owner->IsChest()) {
      throw core::LogicException(kChestMisplaced,
                                 "Couldn't move pvp chest [ {0} ] to another chest.", type);
    }
    if (owner->IsTreasure()) {
      throw core::LogicException(kChestMisplaced, "Couldn't move pvp chest [ {0} ] to treasure.",
                                 type);
    }
    if (owner->IsCorpse()) {
      throw core::LogicException(kChestMisplaced, "Couldn't move pvp chest [ {0} ] to corpse.",
                                 type);
    }
  }
  const SpInventoryWrapper* transports =
      user.Transports() ? user.Transports()->Inventory() : nullptr;
  const auto held = transports ? transports->Inventory() : nullptr;
  // Without a transport inventory neither rule below can apply, and the move passes with no limit
  // check.
  if (!held) return;
  const bool toChestSlot = to.SlotType() == SlotTypeId::HorsePvpChest;
  // Holds for moves within the transport too: a chest there may change slots only between those of
  // the HorsePvpChest type.
  if (to.InventoryId() == held->Id && !toChestSlot) {
    throw core::LogicException(kChestMisplaced,
                               "Couldn't move pvp chest [ {0} ] to not {1} slot in transport.",
                               type, ToString(SlotTypeId::HorsePvpChest));
  }
  // The refusal above has dealt with other slots of the transport, so the chest is on its way to a
  // different inventory here. A chest coming from elsewhere is not measured against the limit.
  if (from.InventoryId() == held->Id && !toChestSlot) {
    const std::shared_ptr<const StaticData> data = _static ? _static->Data() : nullptr;
    if (!data || !data->Raids) throw core::LogicException("Static raids data was not found.");
    const int32_t carried = CarriedChests();
    // The chest being moved is still in the transport and not in the count, hence the test for
    // equality as well. With a limit of 2, a hero carrying 1 may take another, and one carrying 2
    // may not.
    if (carried >= data->Raids->PlayerChestsLimit) {
      throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_PvpChestLimitReached),
                                 "Couldn't move [ {0} ]: hero already has [ {1} ].", type, carried);
    }
  }
}

int32_t PvpChestMovementReactor::CarriedChests() const {
  SpInventoryWrapper* own = _model.User().Inventory();
  // A player without an inventory carries none, so any limit above zero lets the move through.
  if (!own) return 0;
  CompositeStorageWrapper carried;
  // Pockets and backpack are counted as one storage, so spreading chests over both does not raise
  // the limit.
  carried.With(own->Pockets()).With(own->Backpack());
  return carried.Items().Count([](const InventoryItem& item) { return item.IsPvpChest(); });
}

}  // namespace game
