/*
 * Works out for each resource object of a scene whether the player can gather it now, and stores
 * the status on the object. BuildInventoryFacts sums up the inventory once: free room by item
 * type, empty regular slots, and the item types owned. StatusOf compares a resource's loot and
 * tools with those facts, and Update writes the result and queues an event only if it changed. The
 * facts are shared by all objects and kept between calls, so UpdateAll rebuilds them before it
 * visits the objects.
 */
#include "game/models/gameplay/modules/scenes/scene_availability_wrapper.h"

#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SceneAvailabilityLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneAvailability");
  return log;
}

// The slot type of the first range that holds the index; none outside every range.
std::optional<SlotTypeId> AvailabilitySlotTypeAt(const InventoryStorageType& type, int32_t index) {
  for (const SlotRange& range : type.Slots) {
    if (range.Contains(index)) return range.Type;
  }
  return std::nullopt;
}

}  // namespace

// Throws once ReleaseManaged has cleared the pointer, so no caller gets a reference to a released
// scene.
const SpSceneWrapper& SceneAvailabilityReadonly::Scene() const {
  if (!_scene) throw base::ObjectDisposedException("SceneAvailability");
  return *_scene;
}

bool SceneAvailabilityReadonly::CanProcess(const SceneObject& sceneObject) noexcept {
  return sceneObject.IsResource();
}

void SceneAvailabilityReadonly::ReleaseManaged() {
  _scene = nullptr;
  UserGameplayWrapper::ReleaseManaged();
}

void SceneAvailability::UpdateAll() {
  SpSceneWrapper* scene = SceneOrNull();
  if (!scene) return;
  // Must come before the loop, because Update builds facts only when there are none and would
  // otherwise judge every object by the old inventory.
  BuildInventoryFacts();
  if (const auto* objects = scene->Objects()) {
    for (const auto& [id, sceneObject] : *objects) Update(sceneObject);
  }
}

void SceneAvailability::Update(const std::shared_ptr<SceneObject>& sceneObject) {
  // Objects that are not resources get no availability record here.
  if (!sceneObject || !CanProcess(*sceneObject)) return;
  if (!_hasFacts) BuildInventoryFacts();
  if (!sceneObject->Availability) {
    sceneObject->Availability = std::make_shared<SceneObjectAvailability>();
  }
  const SceneObjectAvailabilityStatus status = StatusOf(*sceneObject);
  // An unchanged status queues nothing. That includes a record just created whose default status
  // already equals the computed one.
  if (status == sceneObject->Availability->Status) return;
  sceneObject->Availability->Status = status;
  if (SpScenesWrapper* scenes = Model().User().Scenes())
    scenes->OnObjectChanged.Enqueue(sceneObject);
}

SceneObjectAvailabilityStatus SceneAvailability::StatusOf(const SceneObject& sceneObject) const {
  if (!CanProcess(sceneObject)) return SceneObjectAvailabilityStatus::Available;
  const auto data = Static ? Static->Data() : nullptr;
  const auto type = data ? sceneObject.Type(*data) : nullptr;
  const ResourceTypeInfo* resource = type ? type->ResourceInfo.get() : nullptr;
  // Each item type counts once, whatever its loot count, because types with room in a started
  // stack need no new slot.
  int64_t wanted = 0;  // the loot's item types without room in a partly filled stack
  if (resource) {
    for (const auto& [itemTypeId, loot] : resource->Loot) {
      const auto room = _availableCellsByType.find(itemTypeId);
      if (room == _availableCellsByType.end() || room->second <= 0) ++wanted;
    }
  }
  // With loot of types 5, 6 and 7 and room only for 5, wanted is 2, so one empty slot gives
  // InventoryIsFull. This test comes first, so a full inventory is reported even when the tool is
  // missing as well.
  if (_emptySlots < wanted) return SceneObjectAvailabilityStatus::InventoryIsFull;
  if (sceneObject.ResourceInfo->IsMine()) {
    bool owned = false;
    // One owned tool from the list is enough. A mine whose type or mining row is not found has no
    // usable tool and ends as InstrumentMissing.
    if (resource && resource->MiningInfo) {
      for (const auto& [instrument, chops] : resource->MiningInfo->Chops) {
        if (_inventoryItemTypes.contains(instrument)) owned = true;
      }
    }
    if (!owned) return SceneObjectAvailabilityStatus::InstrumentMissing;
  }
  return SceneObjectAvailabilityStatus::Available;
}

void SceneAvailability::BuildInventoryFacts() {
  // Set before the early return below, so facts left empty for want of data or inventory still
  // count as built, and Update does not rebuild them for each object.
  _hasFacts = true;
  _availableCellsByType.clear();
  _emptySlots = 0;
  _inventoryItemTypes.clear();
  const auto data = Static ? Static->Data() : nullptr;
  const SpInventoryWrapper* inventory = Model().User().Inventory();
  if (!data || !inventory) return;
  const auto pockets = inventory->Pockets();
  std::shared_ptr<InventoryStorageWrapper> backpack;
  // On a logic exception the backpack stays null, and the helpers below skip it while the pockets
  // still count.
  try {
    backpack = inventory->Backpack();
  } catch (const core::LogicException& e) {
    // An equipment storage the tables cannot read has no backpack to count.
    SceneAvailabilityLog().WarnFormat("The backpack was not found: {0}", e.what());
  }
  AddRoomOf(pockets.get(), *data);
  AddRoomOf(backpack.get(), *data);
  AddItemTypesOf(pockets.get());
  // Equipment adds item types but no room: a worn tool counts as owned, while equipment slots are
  // not counted as space for loot.
  AddItemTypesOf(inventory->Equipment().get());
  AddItemTypesOf(backpack.get());
}

void SceneAvailability::AddRoomOf(const InventoryStorageWrapperReadonly* storage,
                                  const StaticData& staticData) {
  if (!storage || !Static) return;
  const InventoryStorage& record = *storage->Storage();
  const auto type = record.Type(*Static);
  if (!type) return;
  int64_t occupied = 0;
  for (const auto& slot : record.Slots) {
    // Slots of other types neither hold counted stacks nor reduce the empty regular slots.
    if (!slot || AvailabilitySlotTypeAt(*type, slot->Index) != SlotTypeId::Regular) continue;
    // Counted before the item lookup, so a slot whose item is not found is still taken.
    ++occupied;
    std::shared_ptr<InventoryItem> item;
    if (!record.Items.TryGetValue(slot->ItemId, item) || !item) continue;
    const auto itemType = staticData.Inventory ? staticData.Inventory->Item(item->TypeId) : nullptr;
    // An item without a stack, or without a row, leaves no room beside it.
    const int32_t most =
        itemType && itemType->StorableInfo ? itemType->StorableInfo->MaxStackSizeIn(type.get()) : 1;
    // Room adds up over stacks and storages: with a limit of 20, stacks of 15 and 18 leave 5 + 2 =
    // 7.
    _availableCellsByType[static_cast<int32_t>(item->TypeId)] +=
        static_cast<int64_t>(most) - item->Count();
  }
  int64_t regular = 0;
  for (const SlotRange& range : type->Slots) {
    // End is exclusive, so a range from 0 to 10 adds 10 slots; an empty or reversed range adds
    // none. Widening before the subtraction keeps it from overflowing.
    if (range.Type == SlotTypeId::Regular && range.End > range.Start) {
      regular += static_cast<int64_t>(range.End) - range.Start;
    }
  }
  // Clamped for each storage, so one with more occupied than regular slots cannot cancel the empty
  // slots of another: 10 regular and 7 occupied add 3, 10 and 12 add 0.
  _emptySlots += regular > occupied ? regular - occupied : 0;
}

// Looks at the item records rather than the slots, so an item in any type of slot counts as owned.
void SceneAvailability::AddItemTypesOf(const InventoryStorageWrapperReadonly* storage) {
  if (!storage) return;
  for (const auto& [id, item] : storage->Storage()->Items) {
    if (item) _inventoryItemTypes.insert(static_cast<int32_t>(item->TypeId));
  }
}

}  // namespace game
