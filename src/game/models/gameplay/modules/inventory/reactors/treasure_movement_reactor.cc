/*
 * Guards the loot and key slots of treasures in the current scene. Validate resolves both ends,
 * works out whether the move would swap items, and then checks the source and the target
 * independently, so a move inside one treasure must satisfy both sets of rules. EnsureOpened
 * protects the loot slots, and EnsureKeyFits compares the supplied keys with what the treasure's
 * type requires.
 */
#include "game/models/gameplay/modules/inventory/reactors/treasure_movement_reactor.h"

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kTreasureInvalidSlot = static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot);

bool TreasurePlayerInScene(const SpUserWrapper& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  return scenes && scenes->Current();
}

}  // namespace

void TreasureMovementReactor::Validate(const MoveRoute& route, int32_t count,
                                       base::DateTime /*now*/) const {
  const ISharedModelReadonly& model = _model;
  const IUserWrapperReadonly& user = model.User();
  // Outside a scene none of these rules apply, and the static data service is not even asked for.
  if (!TreasurePlayerInScene(_model.User())) return;
  const MoveRouteSliceReadonly from = route.From(model);
  const MoveRouteSliceReadonly to = route.To(model);
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) throw base::InvalidOperationException("Treasures need the static data service.");
  // Worked out once for the whole move, because the Keyhole rules of both ends use it.
  const bool swap = from.ShouldSwapWith(to, *service);

  if (const auto fromObject = from.SceneObject(user); IsTreasure(fromObject.get())) {
    const SlotTypeId slotType = from.SlotType();
    // A key may leave a Keyhole slot by a plain move; only an exchange with another item is
    // refused on this side.
    if (slotType == SlotTypeId::Keyhole && swap) {
      throw core::LogicException(kTreasureInvalidSlot, "Cannot swap keys.");
    }
    if (slotType == SlotTypeId::Regular) EnsureOpened(*fromObject);
  }
  if (const auto toObject = to.SceneObject(user); IsTreasure(toObject.get())) {
    const SlotTypeId slotType = to.SlotType();
    if (slotType == SlotTypeId::Regular) {
      // Putting items into the loot slots needs an open treasure just as taking them out does.
      EnsureOpened(*toObject);
    } else if (slotType == SlotTypeId::Keyhole) {
      // The opened state is tested before the swap and the key type, so an open treasure gives
      // this error whatever is being moved.
      if (toObject->TreasureInfo->IsOpened) {
        throw core::LogicException(kTreasureInvalidSlot,
                                   "Cannot move keys: treasure is already opened.");
      }
      if (swap) throw core::LogicException(kTreasureInvalidSlot, "Cannot swap keys.");
      if (from.Item()) EnsureKeyFits(*toObject, to.Storage(), from.Item()->TypeId, count);
    }
  }
}

void TreasureMovementReactor::EnsureOpened(const SceneObject& treasure) {
  // A treasure without TreasureInfo counts as closed.
  if (!treasure.TreasureInfo || !treasure.TreasureInfo->IsOpened) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Chest is closed.");
  }
}

void TreasureMovementReactor::EnsureKeyFits(const SceneObject& treasure,
                                            const InventoryStorageWrapperReadonly& storage,
                                            InventoryItemTypeId typeId, int32_t count) const {
  const std::shared_ptr<const StaticData> data = _static ? _static->Data() : nullptr;
  const std::shared_ptr<const SceneObjectType> type = data ? treasure.Type(*data) : nullptr;
  const std::string treasureName = ToString(treasure.TypeId);
  // Missing static data or an unknown type ends in the same refusal as an empty key list, so no
  // key is accepted without a known requirement.
  if (!type || !type->TreasureInfo || !type->TreasureInfo->RequiredKeys ||
      type->TreasureInfo->RequiredKeys->empty()) {
    throw core::LogicException(kTreasureInvalidSlot, "{0} doesn't need any keys.", treasureName);
  }
  const RequiredKeyInfo* key = nullptr;
  for (const auto& required : *type->TreasureInfo->RequiredKeys) {
    // Static data keeps the key type as a plain number, hence the cast; the first matching entry
    // sets the limit.
    if (required.TypeId == static_cast<int32_t>(typeId)) {
      key = &required;
      break;
    }
  }
  if (!key) {
    throw core::LogicException(kTreasureInvalidSlot, "{0} doesn't need a key of type {1}.",
                               treasureName, ToString(typeId));
  }
  const int32_t stored = storage.Items().CountOf(typeId, SlotTypeId::Keyhole);
  // With 3 keys required and 2 stored, supplying 1 passes and supplying 2 is refused. The sum is
  // taken in 64 bits so that a huge count cannot overflow and slip under the limit.
  if (key->Count < static_cast<int64_t>(count) + stored) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Inventory_InvalidAmount),
        base::Format("Too many keys of type {0} were supplied for {1}. ", ToString(typeId),
                     treasureName) +
            base::Format("Stored count: {0}, supplied count: {1}, expected count: {2}.", stored,
                         count, key->Count));
  }
}

}  // namespace game
