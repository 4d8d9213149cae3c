#pragma once

// The bench screens' fixture: the new player of the player items fixture (whose home sector holds
// the carpenter's bench with 10 pine logs in its slot 0), the bench's object, storage, type and
// the pine log's type found, the player's place read from the scene, and a helper that gives the
// bench's type an upgrade row of pine logs.

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/view_models/player_items_fixture.h"

namespace game::test {

class SectorBenchFixture : public PlayerItemsFixture {
 protected:
  // Finds the bench and the player's place; call first in Host().
  void FindBench() {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    sceneContainer = scene->Inventory()->Id();
    for (const auto& [id, object] : *scene->Objects()) {
      if (object && object->IsBench() && !benchId) {
        benchId = id;
        benchStorage = object->StorageInfo->StorageId;
        benchType = object->TypeId;
        pineLog = scene->Inventory()->Storage(benchStorage)->Items().OneAt(0)->TypeId;
      }
      if (object && object->IsPlayer() && object->Place) *place = *object->Place;
    }
    ASSERT_NE(benchId, 0);
  }

  // The bench's type upgraded for `logs` pine logs; with `nextLevel` into a copy of itself, with
  // `upgradeSlots` into the bench storage type's Upgrade slots 4-8.
  void GiveUpgradeRow(int32_t logs, bool nextLevel, bool upgradeSlots) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    std::shared_ptr<SceneObjectType> next;
    for (auto& row : objects) {
      if (row->Id != benchType) continue;
      row = std::make_shared<SceneObjectType>(*row);
      if (nextLevel) {
        next = std::make_shared<SceneObjectType>(*row);
        next->Id = static_cast<SceneObjectTypeId>(static_cast<int32_t>(row->Id) + 1000);
        next->PreviousTypeId = row->Id;
        row->NextTypeId = next->Id;
      }
      row->SaleableInfo = std::make_shared<SaleableTypeInfo>(*row->SaleableInfo);
      row->SaleableInfo->UpgradeInfo =
          std::make_shared<UpgradeTypeInfo>(*json::FromJsonStr<UpgradeTypeInfo>(
              R"({"u":{"x":[{"i":)" + std::to_string(static_cast<int32_t>(pineLog)) + R"(,"c":)" +
              std::to_string(logs) + "}]},\"r\":40}"));
    }
    if (next) objects.push_back(next);
    scenes.Objects = objects;
    scenes.Cache();
    if (upgradeSlots) {
      auto& inventory = *data->Inventory;
      auto storages = inventory.Storages;
      for (auto& type : storages) {
        if (static_cast<int32_t>(type->Id) != 250001) continue;
        type = std::make_shared<InventoryStorageType>(*type);
        type->Slots.push_back(SlotRange{SlotTypeId::Upgrade, 4, 9});
      }
      inventory.Storages = storages;
      inventory.Cache();
    }
    statics->Set(data);
  }

  std::shared_ptr<SceneObjectPlace> place = std::make_shared<SceneObjectPlace>();
  int32_t sceneContainer = 0, benchId = 0, benchStorage = 0;
  SceneObjectTypeId benchType{};
  InventoryItemTypeId pineLog{};
};

}  // namespace game::test
