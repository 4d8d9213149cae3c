/*
 * Settles one mining stroke. OnPostProcess reads the owner's Mining part, lowers the chops left on
 * the mine, charges hunger and instrument wear and, when no chops remain, pays the rewards, calls
 * AddLoot and turns the mine into its mined state. Absent parts of the model are skipped or
 * reported rather than ending the stroke, so the owner can still move on. The announcements come
 * last, after both objects have changed.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_mine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/mine_loot.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The instrument's item in the player's storage, with the storage; null when either is gone.
std::shared_ptr<InventoryItem> MiningInstrument(SpUserWrapper& user,
                                                const MiningStateObjectInfo& mining,
                                                std::shared_ptr<InventoryStorageWrapper>& storage) {
  // The storage is handed back even when the item is not found in it, so a set storage does not
  // prove that the instrument is there.
  SpInventoryWrapper* inventory = user.Inventory();
  storage = inventory ? inventory->Storage(mining.InstrumentStorageId) : nullptr;
  std::shared_ptr<InventoryItem> item;
  if (storage) storage->Data().Items.TryGetValue(mining.InstrumentId, item);
  return item;
}

}  // namespace

// The scene is kept by reference, so it must outlive the event.
NEventMine::NEventMine(base::DateTime time, SpSceneWrapper& scene,
                       std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Mine", std::move(owner)), _scene(scene) {}

void NEventMine::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto mining = _owner->StateInfo->Require(&SceneObjectState::MiningState);
  SpUserWrapper& user = model.User();
  const std::shared_ptr<SceneObject> mine = _scene.Object(mining->TargetId);
  // A target that is still in the scene but has no mining part is handled like one that is gone.
  MiningObjectInfo* chops =
      mine && mine->ResourceInfo ? mine->ResourceInfo->MiningInfo.get() : nullptr;
  if (!chops) {
    ReportSkippedSceneEventStep("NEventMine", *_owner, _scene, "the mine is gone");
  } else {
    std::shared_ptr<InventoryStorageWrapper> storage;
    const std::shared_ptr<InventoryItem> instrument = MiningInstrument(user, *mining, storage);
    // Only reported: the stroke still lowers the chops, because its power comes from the Mining
    // part and not from the item.
    if (!instrument) {
      ReportSkippedSceneEventStep("NEventMine", *_owner, _scene, "the instrument is gone");
    }
    // A merge may have lowered the chops below the stroke's power: the count stays at 0 or more.
    chops->ChopsRemains = std::max(chops->ChopsRemains - mining->Power, 0);
    // The count by tool is optional and keyed by the instrument's type, so it needs the item
    // itself. A type not counted yet starts from 0: a stroke of power 3 stores 3, the next one 6.
    // The whole power is counted, so with 2 chops left that stroke brings the remainder to 0 and
    // still adds 3 here.
    if (chops->ChopsCountByTool && instrument) {
      const auto toolType = static_cast<int32_t>(instrument->TypeId);
      int32_t counted = 0;
      chops->ChopsCountByTool->TryGetValue(toolType, counted);
      chops->ChopsCountByTool->Set(toolType, counted + mining->Power);
    }
    const auto data = Static ? Static->Data() : nullptr;
    SpUserHeroWrapper* hero = user.Hero();
    if (hero && data && data->UserHero) {
      // The cost is passed negated: a static cost of 2 arrives as -2.
      static_cast<void>(hero->ReduceHunger(-data->UserHero->ResourcesGatheringHungerCost));
    }
    // An instrument is found only through its storage, so this one check covers both pointers.
    if (instrument) WearInSceneEvent(user, *storage, instrument, "NEventMine", *_owner);
    if (chops->ChopsRemains <= 0) {
      const auto type = data ? mine->Type(*data) : nullptr;
      const ResourceTypeInfo* resource = type ? type->ResourceInfo.get() : nullptr;
      // The gain scales with the power of the last stroke: 10 experience and a power of 3 give 30.
      if (hero && resource) static_cast<void>(hero->Gain(resource->Experience * mining->Power));
      if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
        // Copied out so that the lambda holds the type id by value and not the mine.
        const SceneObjectTypeId mined = mine->TypeId;
        static_cast<void>(
            alliance->Missions().Track([mined](SpUserAllianceMissionsWrapper::PointsTrack& track) {
              return track.MineOrCollect(mined);
            }));
      }
      // The loot is worked out before the mine's state is replaced below.
      AddLoot(user, *mine);
      // Without a static type or its mining part the delay is 0, so the Nothing is set for the
      // event's own time.
      const double dropSeconds =
          resource && resource->MiningInfo ? resource->MiningInfo->TimeDropSeconds : 0;
      // Both states are written directly, replacing whatever the mine had planned. The drop time
      // counts from the event's time and not from the current clock, so an event processed late
      // does not prolong it.
      mine->StateInfo->CurrentState = SceneObjectState::CreateMined(*mining);
      mine->StateInfo->NextState =
          NextSceneObjectState::CreateNothing(*_normalizer, Time(), dropSeconds);
    }
  }
  // Stands outside the branches, so a mine that is gone does not leave the owner in its Mining
  // state.
  MoveToNextState(*_owner);
  if (SpInventoryWrapper* inventory = user.Inventory()) inventory->OnChanged().Enqueue();
  AnnounceSceneObject(model, _owner);
  if (mine) AnnounceSceneObject(model, mine);
}

void NEventMine::AddLoot(SpUserWrapper& user, const SceneObject& mine) {
  SpInventoryWrapper* inventory = user.Inventory();
  if (!Static || !inventory) {
    // The caller still turns the mine into its mined state after this return, so the loot is not
    // offered again by this event.
    ReportSkippedSceneEventStep("NEventMine", mine, _scene, "no inventory takes the loot");
    return;
  }
  const auto settings = _serverSettings->Get<LootSettings>();
  const MineLoot loot = MineLoot::Of(mine, *Static, settings.get());
  IGameNotificationWrapper* notifications = user.Notifications();
  DailyQuestsWrapper* dailyQuests = user.DailyQuests();
  SpChallengesWrapper* challenges = user.Challenges();
  for (const MineLoot::Item& item : loot.Items()) {
    const auto typeId = item.Type()->Id;
    PutResult placed;
    // Each item has its own try, so one that cannot be put does not cost the player the rest of
    // the loot.
    try {
      static_cast<void>(
          inventory->PocketsWithBackpack()->Put(typeId, item.Count(), SlotTypeId::Regular, placed));
    } catch (const std::exception& e) {
      ReportSkippedSceneEventStep("NEventMine", mine, _scene,
                                  std::string("the loot could not be put: ") + e.what());
      continue;
    }
    // What does not fit is neither placed nor reported.
    const int32_t count = placed.Distributed;
    // From here on the placed count is used, not the rolled one: with 10 rolled and room for 6,
    // the notification, the daily quests and the challenges all get 6. With no room at all they
    // get nothing.
    if (count <= 0) continue;
    if (notifications) {
      notifications->Enqueue(std::make_shared<ItemCollectedNotification>(item.Type(), count),
                             Time());
    }
    const auto itemTypeId = static_cast<int32_t>(typeId);
    if (dailyQuests) static_cast<void>(dailyQuests->TrackCollectedResources(itemTypeId, count));
    if (challenges) {
      static_cast<void>(challenges->Track(
          [itemTypeId, count](Tracking& track) { return track.Collected(itemTypeId, count); }));
    }
  }
}

}  // namespace game
