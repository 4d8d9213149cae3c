/*
 * Moves furniture from a scene into that scene's own furniture storage, and also holds the static
 * data accessor that the collectors share. Validate answers whether a collect may start, while
 * Collect looks everything up again and does not rely on that earlier answer. Collect settles the
 * storage, item type and free slot first and changes the scene only afterwards, so its early exits
 * leave the object standing.
 */
#include "game/models/gameplay/modules/inventory/collectors/furniture_collector.h"

#include <memory>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on the first call and the reference kept for later ones.
logging::ILog& FurnitureCollectorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FurnitureCollector");
  return log;
}

}  // namespace

// Turns the optional dependency into a reference, so callers need no null check on the service.
// The data it serves can still be null, which the collectors check for themselves.
const IStaticDataService& ItemCollector::StaticService() const {
  if (!Static) throw base::InvalidOperationException("Collectors need the static data service.");
  return *Static;
}

// Without loaded static data nothing counts as furniture, so the object is left to other
// collectors.
bool FurnitureCollector::CanCollect(const SceneObject& obj) const {
  const auto data = StaticService().Data();
  return data && obj.IsFurniture(*data);
}

void FurnitureCollector::Validate(const IGameplayModelReadonly& /*model*/,
                                  const ISpSceneWrapperReadonly& scene,
                                  const SceneObject& sceneObject,
                                  const SceneObjectPlace* /*playerPlace*/) const {
  const IInventoryWrapperReadonly* container = scene.Inventory();
  const auto storage = container ? container->Storage(StorageTypeId::Furniture) : nullptr;
  // A scene without a container or furniture storage is reported as a lack of space, the same as a
  // full one.
  if (!storage || !storage->Slots().FreeExists(SlotTypeId::Furniture)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughSpace),
                               "Cannot collect: no free slots found.");
  }
  // The check hands its error back instead of throwing it, so it is raised here; an empty result
  // lets the collect go on.
  if (auto error = scene.ValidateRemove(sceneObject.Id)) throw *error;
}

void FurnitureCollector::Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
                                 base::DateTime /*now*/) {
  InventoryWrapper* container = scene.Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  const auto storage = container->RequiredStorage(StorageTypeId::Furniture);
  const auto data = StaticService().Data();
  const auto type = data ? obj.Type(*data) : nullptr;
  // The representation id is what links a scene object's type to an item type. Without it there is
  // no item to make, so the collect stops before the object is touched.
  if (!type || !type->InventoryRepresentationId) {
    throw core::LogicException("Couldn't find inventory representation for [ {0} ].", obj.TypeId);
  }
  const auto itemType = RequiredType(
      static_cast<InventoryItemTypeId>(*type->InventoryRepresentationId), StaticService());
  // Asked again because the slot that Validate saw may have been filled in the meantime. The index
  // found here is the one the item is added at below.
  const std::optional<int32_t> index = storage->Slots().FreeIndex(SlotTypeId::Furniture);
  if (!index) {
    FurnitureCollectorLog().Warn(base::Format(
        "Furniture [ {0} ] stays in the scene: no free furniture slot is left.", obj.Id));
    if (GameNotificationWrapper* notifications = model.User().Notifications()) {
      notifications->Enqueue(std::make_shared<InventoryFullNotification>(itemType));
    }
    return;
  }
  // One object becomes exactly one unit, whatever its type.
  std::shared_ptr<InventoryItem> item = itemType->New(1);
  // A new item knows nothing of the object's use, so the charges are carried over: a spawner with
  // 2 left becomes an item with 2 left. This has to be read while the object's building info is at
  // hand.
  if (obj.IsSpawner()) {
    item->Spawner = std::make_shared<SpawnerItemInfo>();
    item->Spawner->ChargesLeft = obj.BuildingInfo->SpawnerInfo->ChargesLeft;
  }
  // Held here: the scene's table may hold the object's last reference.
  const std::shared_ptr<SceneObject> held = scene.Object(obj.Id);
  static_cast<void>(scene.RemoveObject(obj.Id));
  static_cast<void>(storage->Add(item, *index));
}

}  // namespace game
