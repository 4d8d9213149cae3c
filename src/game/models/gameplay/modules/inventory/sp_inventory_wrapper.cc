/*
 * Chooses the instrument for mining a resource and tells whether it can be used.
 * ValidateMiningInstrument asks TryGetInstrument storage by storage and then judges only the item
 * found first, so choice and verdict are separate steps. A refusal is returned as an exception
 * value and not thrown; an empty optional means mining may go ahead.
 */
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"

#include <limits>
#include <string>

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {

std::optional<core::LogicException> SpInventoryWrapper::ValidateMiningInstrument(
    const SceneObject& resource) const {
  std::shared_ptr<InventoryItem> item;
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
  return ValidateMiningInstrument(resource, item, storage);
}

std::optional<core::LogicException> SpInventoryWrapper::ValidateMiningInstrument(
    const SceneObject& resource, std::shared_ptr<InventoryItem>& item,
    std::shared_ptr<const InventoryStorageWrapperReadonly>& storage) const {
  item.reset();
  bool found = false;
  // The storage order counts before wear: an instrument in the equipment is taken even if the
  // pockets hold a more worn one. When none is found, `storage` is left at the backpack, the last
  // one tried, and `item` is null.
  for (const StoragePtr& candidate : {Equipment(), Pockets(), Backpack()}) {
    storage = candidate;
    if (TryGetInstrument(resource, candidate.get(), item)) {
      found = true;
      break;
    }
  }
  if (!found) {
    return core::LogicException(
        static_cast<int32_t>(ErrorCodes::Scene_MiningInstrumentIsMissing),
        "Player does not have instrument neither equipped nor in inventory.");
  }
  // An instrument without wear never fails here; a durability below 1 (a negative one from the
  // server too) is broken, and would give the stroke no power or a negative one.
  if (item->IsBroken()) {
    return core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                                "Item " + ToString(item->TypeId) + " (" + std::to_string(item->Id) +
                                    " ) has zero durability thereby cannot be used for mining.");
  }
  return std::nullopt;
}

bool SpInventoryWrapper::TryGetInstrument(const SceneObject& resource,
                                          const InventoryStorageWrapperReadonly* storage,
                                          std::shared_ptr<InventoryItem>& item) const {
  item.reset();
  if (!storage) return false;
  const auto data = storage->StaticService().Data();
  const auto type = data ? resource.Type(*data) : nullptr;
  if (!type || !type->IsMiningResource()) return false;
  // The two dereferences rely on the IsMiningResource test above, so that test has to stay ahead
  // of them.
  const MiningTypeInfo& mining = *type->ResourceInfo->MiningInfo;
  int64_t least = 0;
  for (const auto& candidate : storage->Items().All()) {
    if (candidate->IsBeingCrafted() ||
        !mining.CanBeMinedWith(static_cast<int32_t>(candidate->TypeId))) {
      continue;
    }
    const int64_t durability = candidate->EquipmentInfo && candidate->EquipmentInfo->Durability
                                   ? *candidate->EquipmentInfo->Durability
                                   : std::numeric_limits<int32_t>::max();
    // The strict comparison keeps the first of equals: for durabilities 40, none, 15, 15 the
    // choice goes from 40 to the first 15 and stays there. `least` has a meaning only once `item`
    // is set, hence the test of `item` first.
    if (!item || durability < least) {
      item = candidate;
      least = durability;
    }
  }
  return item != nullptr;
}

}  // namespace game
