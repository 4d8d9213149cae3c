/*
 * Turns a chest in the scene into a chest item the player carries. Validate checks distance, space
 * and the limit on carried chests; Collect looks up the raid's outcome and the goods, puts one
 * chest item into the pockets or backpack, and fills in its details there. The scene object is
 * removed only after the item exists, so a chest that finds no room stays where it is.
 * Notifications and the scenes' change event come last.
 */
#include "game/models/gameplay/modules/inventory/collectors/pvp_chest_collector.h"

#include <memory>
#include <vector>

#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& PvpChestCollectorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PvpChestCollector");
  return log;
}

// The goods of the chest's storage in storage order: items that do not stack keep an entry
// each, the others add up by type.
std::vector<std::shared_ptr<PvpChestInfo::StolenItem>> StolenGoodsOf(
    const InventoryStorageWrapper& storage, const IStaticDataService& service) {
  // Builds a summary and leaves the storage as it was. For example, stacks of 20 and 15 of one
  // stackable type become a single entry of 35, while two items that do not stack become two
  // entries.
  std::vector<std::shared_ptr<PvpChestInfo::StolenItem>> goods;
  for (const std::shared_ptr<InventoryItem>& item : storage.Items().All()) {
    // Entries may be null and are passed over.
    if (!item) continue;
    const auto type = RequiredType(item->TypeId, service);
    // A type without storage info, or with a maximum stack of 1, counts as not stacking.
    const bool stacks = type->StorableInfo && type->StorableInfo->MaxStackSize > 1;
    if (stacks) {
      bool added = false;
      // A linear search keeps the goods in the order in which each type first appears.
      for (const auto& good : goods) {
        if (good->TypeId != item->TypeId) continue;
        // 32-bit wrap-around, as the model's counts.
        good->Count = static_cast<int32_t>(static_cast<uint32_t>(good->Count) +
                                           static_cast<uint32_t>(item->Count()));
        added = true;
        break;
      }
      if (added) continue;
    }
    // Reached by items that do not stack and by the first item of each stackable type; the entry
    // made here is the one later stacks add to.
    goods.push_back(std::make_shared<PvpChestInfo::StolenItem>(*item, service));
  }
  return goods;
}

}  // namespace

bool PvpChestCollector::CanCollect(const SceneObject& obj) const {
  const auto data = StaticService().Data();
  return data && obj.IsPvpChest(*data);
}

void PvpChestCollector::Validate(const IGameplayModelReadonly& model,
                                 const ISpSceneWrapperReadonly& scene,
                                 const SceneObject& sceneObject,
                                 const SceneObjectPlace* playerPlace) const {
  // The order of the checks decides which error the player sees: one who is too far away hears of
  // that first, and one with full pockets hears of the space before the chest limit.
  scene.ValidateDistanceToPlayer(playerPlace, sceneObject);
  const auto data = StaticService().Data();
  const auto type = data ? sceneObject.Type(*data) : nullptr;
  if (!type || !type->InventoryRepresentationId) {
    throw core::LogicException("Couldn't find inventory representation for [ {0} ].",
                               sceneObject.TypeId);
  }
  const auto representation = static_cast<InventoryItemTypeId>(*type->InventoryRepresentationId);
  const IInventoryWrapperReadonly* own = model.User().Inventory();
  const auto carried = own ? own->PocketsWithBackpack() : nullptr;
  // A player without an inventory is treated like one with no room.
  if (!carried || !carried->CanPut(representation, 1)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughSpace),
                               "Couldn't pickup [ {0} ]: there is no free space.",
                               sceneObject.TypeId);
  }
  // The data pointer is known to be set here, because a null one would have left the type null and
  // thrown above.
  if (!data->Raids) throw core::LogicException("Static raids data was not found.");
  // Only chests in the pockets and backpack count towards the limit.
  const int32_t chests =
      carried->Items().Count([](const InventoryItem& item) { return item.IsPvpChest(); });
  // The limit is the number that may be held, so reaching it is enough to refuse: with a limit of
  // 2, a player holding 1 passes and one holding 2 does not.
  if (chests >= data->Raids->PlayerChestsLimit) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_PvpChestLimitReached),
                               "Couldn't pickup [ {0} ]: hero already has [ {1} ].",
                               sceneObject.TypeId, chests);
  }
}

void PvpChestCollector::Collect(IGameplayModel& model, SceneWrapper& scene, SceneObject& obj,
                                base::DateTime now) {
  SpUserWrapper& user = model.User();
  InventoryWrapper* container = scene.Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", scene.Id());
  // This is the chest object's own storage, from which the stolen goods are read.
  const auto storage = container->RequiredStorage(&obj);
  const auto data = StaticService().Data();
  const auto type = data ? obj.Type(*data) : nullptr;
  if (!type || !type->InventoryRepresentationId) {
    throw core::LogicException("Couldn't find inventory representation for [ {0} ].", obj.TypeId);
  }
  const auto representation = RequiredType(
      static_cast<InventoryItemTypeId>(*type->InventoryRepresentationId), StaticService());
  SpInventoryWrapper* own = user.Inventory();
  if (!own) throw core::LogicException("The player has no container.");
  // The outcome supplies the defender's id for the chest item, so without it the collect ends
  // before anything is put or removed.
  const SpRaidsWrapperReadonly* raids = user.Raids();
  const std::shared_ptr<const OutcomeRaid> outcome = raids ? raids->Outcome() : nullptr;
  if (!outcome) {
    PvpChestCollectorLog().Warn(base::Format(
        "PvP chest [ {0} ] stays in the scene: the player runs no raid of its own.", obj.Id));
    return;
  }
  // The goods are read before anything changes: a goods row that is missing changes nothing.
  auto goods = StolenGoodsOf(*storage, StaticService());

  PutResult result;
  // The result lists the slots the put touched. An empty list means nothing was placed; otherwise
  // the first entry leads to the new chest item, since only one unit was asked for.
  static_cast<void>(own->PocketsWithBackpack()->Put(representation->Id, 1, result));
  const std::shared_ptr<InventoryItem> chest =
      result.Affected->empty() ? nullptr : result.Affected->front().InventoryRepresentation();
  GameNotificationWrapper* notifications = user.Notifications();
  // The limit is not counted again here, but space is: the room Validate found may be gone by now.
  if (!chest) {
    PvpChestCollectorLog().Warn(base::Format(
        "PvP chest [ {0} ] stays in the scene: the pockets and backpack are full.", obj.Id));
    if (notifications) {
      notifications->Enqueue(std::make_shared<InventoryFullNotification>(representation));
    }
    return;
  }
  // The put creates a plain item of the representation's type, so the details of this particular
  // chest are attached afterwards, to the item already in the inventory.
  chest->PvpChest = std::make_shared<PvpChestInfo>();
  chest->PvpChest->StolenFromUserId = outcome->DefenderId;
  // A type without chest info gives 0 minutes, so the chest expires at the moment it is collected.
  // With 90 minutes, one collected at 12:00 expires at 13:30.
  const int32_t minutes =
      representation->PvpChestInfo ? representation->PvpChestInfo->ExpirationTimeMinutes : 0;
  chest->PvpChest->WillExpireAt = now + base::TimeSpan::FromMinutes(minutes);
  // Moved, not copied; the local list is not used after this.
  chest->PvpChest->Items = std::move(goods);

  // Held here: the scene's table may hold the object's last reference.
  const std::shared_ptr<SceneObject> held = scene.Object(obj.Id);
  static_cast<void>(scene.RemoveObject(obj.Id));
  if (notifications) {
    notifications->Enqueue(std::make_shared<ItemCollectedNotification>(representation, 1));
  }
  // Queued after the removal, so the change is announced once the chest has left the scene.
  if (SpScenesWrapper* scenes = user.Scenes()) scenes->OnChanged.Enqueue();
}

}  // namespace game
