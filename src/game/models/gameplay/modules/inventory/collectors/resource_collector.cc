/*
 * Empties a resource object into the player's inventory and removes it from the scene. Validate
 * asks only that something would fit; Collect then spreads each item over the belt and the pockets
 * with backpack, and reports what was really placed to the quests, challenges and notifications.
 * Hero experience, hunger and alliance missions are handled once per resource, after the items.
 * The object goes last, because its type is still needed for those steps.
 */
#include "game/models/gameplay/modules/inventory/collectors/resource_collector.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {

// Equipment storage may be absent or have no belt slots. A belt range of size 0 counts as no belt,
// so no items are offered to it.
bool ResourceCollector::HasBelt(const InventoryStorageWrapperReadonly* storage) {
  if (!storage) return false;
  const auto& ranges = storage->Type().Slots;
  return std::any_of(ranges.begin(), ranges.end(), [](const SlotRange& range) {
    return range.Type == SlotTypeId::Belt && range.Size() > 0;
  });
}

bool ResourceCollector::CanCollect(const SceneObject& obj) const {
  const auto data = StaticService().Data();
  const auto type = data ? obj.Type(*data) : nullptr;
  // Mining resources are left out here although they are resources too, so this collector does not
  // take them.
  return type && type->IsResource() && !type->IsMiningResource();
}

void ResourceCollector::Validate(const IGameplayModelReadonly& model,
                                 const ISpSceneWrapperReadonly& scene,
                                 const SceneObject& sceneObject,
                                 const SceneObjectPlace* playerPlace) const {
  scene.ValidateDistanceToPlayer(playerPlace, sceneObject);
  // The cast reaches the full wrapper, whose storage lookup by object is used below; a null scene
  // inventory also ends up in the error.
  const auto* container = dynamic_cast<const InventoryWrapper*>(scene.Inventory());
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  const auto storage = container->RequiredStorage(&sceneObject);
  const std::vector<std::shared_ptr<InventoryItem>> items = storage->Items().All();
  const auto* own = dynamic_cast<const InventoryWrapper*>(model.User().Inventory());
  if (own) {
    // One item that fits is enough to allow the collect, even if the others find no room. The belt
    // is tried only when the pockets and backpack can take nothing.
    if (own->PocketsWithBackpack()->CanPutAny(items)) return;
    const auto equipment = own->Equipment();
    if (HasBelt(equipment.get()) && equipment->CanPutAny(items, SlotTypeId::Belt)) return;
  }
  // Also reached when the player has no inventory at all.
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughSpace),
                             "Cannot collect resources: no free space found.");
}

void ResourceCollector::Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
                                base::DateTime /*now*/) {
  SpUserWrapper& user = model.User();
  InventoryWrapper* container = scene.Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  const auto storage = container->RequiredStorage(&obj);
  SpInventoryWrapper* own = user.Inventory();
  if (!own) throw core::LogicException("The player has no container.");
  // The destination storages are fetched once, before the loop, and serve every item in it.
  const auto equipment = own->Equipment();
  const bool belt = HasBelt(equipment.get());
  const std::shared_ptr<CompositeStorageWrapper> pocketsWithBackpack = own->PocketsWithBackpack();
  GameNotificationWrapper* notifications = user.Notifications();

  // The loop runs over its own list, because it removes the items from the storage as it goes.
  const std::vector<std::shared_ptr<InventoryItem>> items = storage->Items().All();
  for (const std::shared_ptr<InventoryItem>& item : items) {
    if (!item) continue;
    const InventoryItemTypeId typeId = item->TypeId;
    // Type and count are copied before the item is taken out of the storage, and the reports below
    // use the copies.
    const int32_t count = item->Count();
    int32_t remains = count;
    // The belt is filled first and the pockets and backpack get the rest. With 30 units, a belt
    // that takes 5 and a backpack with room for 15, remains goes from 30 to 25 to 10, and placed
    // is 20.
    if (belt) {
      PutResult result;
      static_cast<void>(equipment->Put(typeId, remains, SlotTypeId::Belt, result));
      remains -= result.Distributed;
    }
    // Skipped when the belt has taken everything, so no put is made for zero units.
    if (remains >= 1) {
      PutResult result;
      static_cast<void>(pocketsWithBackpack->Put(typeId, remains, SlotTypeId::Regular, result));
      remains -= result.Distributed;
    }
    // Whatever did not fit is lost with the resource.
    static_cast<void>(storage->Remove(*item));
    // The trackers get the placed amount and not the amount the resource held. They are called
    // even when it is 0.
    const int32_t placed = count - remains;
    if (DailyQuestsWrapper* quests = user.DailyQuests()) {
      static_cast<void>(quests->TrackCollectedResources(static_cast<int32_t>(typeId), placed));
    }
    if (SpChallengesWrapper* challenges = user.Challenges()) {
      static_cast<void>(challenges->Track([typeId, placed](Tracking& tracking) {
        return tracking.Collected(static_cast<int32_t>(typeId), placed);
      }));
    }
    if (notifications) {
      const auto itemType = RequiredType(typeId, StaticService());
      // A partly placed item is announced as collected with the placed count; the full-inventory
      // notice is for items of which nothing fit.
      if (placed != 0) {
        notifications->Enqueue(std::make_shared<ItemCollectedNotification>(itemType, placed));
      } else {
        notifications->Enqueue(std::make_shared<InventoryFullNotification>(itemType));
      }
    }
  }

  const auto data = StaticService().Data();
  const auto type = data ? obj.Type(*data) : nullptr;
  // Depends neither on the number of items nor on whether any of them fit. A type that cannot be
  // found only costs the experience here and does not stop the collect.
  if (SpUserHeroWrapper* hero = user.Hero()) {
    if (type && type->ResourceInfo) static_cast<void>(hero->Gain(type->ResourceInfo->Experience));
    if (data && data->UserHero) hero->ReduceHunger(-data->UserHero->ResourcesGatheringHungerCost);
  }
  if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
    // Copied so that the lambda holds the type id by value and not a reference to the object about
    // to be removed.
    const SceneObjectTypeId collected = obj.TypeId;
    static_cast<void>(
        alliance->Missions().Track([collected](SpUserAllianceMissionsWrapper::PointsTrack& track) {
          return track.MineOrCollect(collected);
        }));
  }
  // Held here: the scene's table may hold the object's last reference.
  const std::shared_ptr<SceneObject> held = scene.Object(obj.Id);
  static_cast<void>(scene.RemoveObject(obj.Id));
  // Raised after the removal and once per resource, however many items it held.
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->OnChanged.Enqueue();
}

}  // namespace game
