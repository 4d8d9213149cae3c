#pragma once

// The recycler screens' fixture: the new player of the player items fixture, whose home sector
// holds the smelting kiln (object type 50003, two offer slots, its storage's Regular slots 0-2 and
// Crafting slot 3) at (14, 30), with the player's place beside it, the kiln's object, storage and
// the scene container found, and helpers that lay stacks into the kiln and start a run in it.
// The pine logs (type 3) break into 2 tokens each, 5 when offered, 50 to a stack.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/recording_firebase_service.h"
#include "support/recording_local_notification_service.h"
#include "support/view_models/player_items_fixture.h"

namespace game::test {

inline constexpr int32_t kKilnType = 50003;
inline constexpr auto kKilnLog = static_cast<InventoryItemTypeId>(3);

class KilnScreenFixture : public PlayerItemsFixture {
 protected:
  // Finds the kiln; call first in Host().
  void FindKiln() {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    sceneContainer = scene->Inventory()->Id();
    for (const auto& [id, object] : *scene->Objects()) {
      if (object && static_cast<int32_t>(object->TypeId) == kKilnType) {
        kilnId = id;
        kilnStorage = object->StorageInfo->StorageId;
      }
    }
    ASSERT_NE(kilnId, 0);
  }

  // The kiln's Regular slot 0 holds `count` items of `type` (nothing for 0), its other slots
  // nothing.
  void LayInKiln(InventoryItemTypeId type, int32_t count) {
    const auto& items = *statics->Data()->Inventory;
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventories()->One(sceneContainer)->Storage(kilnStorage);
      for (int32_t slot = 0; slot < 4; ++slot) {
        if (const auto item = storage->Items().OneAt(slot)) (void)storage->Remove(*item);
      }
      if (count > 0) (void)storage->Add(items.Item(type)->New(count), 0);
    });
    Frame();
  }

  // The kiln recycles an item of `type` from the model's time on for 300 s (none: idle).
  void RunInKiln(std::optional<InventoryItemTypeId> type) {
    Edit([&](CompositeModel& model) {
      const auto now = model.User().Normalization()->Time();
      auto object = model.User().Scenes()->Current()->Object(kilnId);
      auto& info = object->BuildingInfo->RecyclerInfo;
      if (!info) info = std::make_shared<RecyclerObjectInfo>();
      if (!type) {
        info->Progress.reset();
        return;
      }
      info->Progress = std::make_shared<ItemRecyclingProgress>();
      info->Progress->TypeId = *type;
      info->Progress->From = now;
      info->Progress->Until = now + base::TimeSpan::FromSeconds(300);
    });
    Frame();
  }

  // Beside the kiln.
  std::shared_ptr<SceneObjectPlace> place = SceneObjectPlace::Create(13, 30);
  int32_t sceneContainer = 0, kilnId = 0, kilnStorage = 0;
  std::shared_ptr<RecordingLocalNotificationService> pushes =
      std::make_shared<RecordingLocalNotificationService>();
  // The screens logged to analytics.
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IFirebaseService> _firebaseSlot{firebase};
};

}  // namespace game::test
