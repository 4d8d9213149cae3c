#pragma once

// The bench cells' fixture: the local server's new player in its home sector, whose container 3
// holds the carpenter's bench (object type 50001, its storage's Regular slots 0-2 and Crafting slot
// 3; 10 pine logs in slot 0, its recipe 1 takes 2 and makes 1 pine log in 60 s) and the chest (53
// pine logs in slot 0, 20 stones in slot 1).

#include <cstdint>
#include <functional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

inline constexpr int32_t kSectorContainer = 3;
inline constexpr auto kPineLog = static_cast<InventoryItemTypeId>(3);
inline constexpr auto kStone = static_cast<InventoryItemTypeId>(6);
inline constexpr auto kBenchRecipe = static_cast<ItemRecipeId>(1);
inline constexpr auto kBenchType = static_cast<SceneObjectTypeId>(50001);
inline constexpr int32_t kBenchOutputSlot = 3;

class BenchCellFixture : public SceneSwitchFixture {
 protected:
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    localization->texts["item.pine_log.name"] = "Pine log";
    localization->texts["item.pine_log.description"] = "Wood";
  }

  // Signs the world in (changed by `adjust` first) and finds the bench and the chest.
  void SignInBench(const std::function<void(UserGameData&)>& adjust = {}) {
    SignInWorld(adjust);
    benchStorage = StorageHolding(kPineLog, 10);
    chestStorage = StorageHolding(kStone, 20);
    auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Current();
    for (const auto& [id, object] : *sector->Objects()) {
      if (object->TypeId == kBenchType) benchId = id;
    }
  }

  static core::Guard<IGameplayModelReadonly> Read() {
    return core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
  }

  // The bench's object id in the sector of `game`.
  static int32_t BenchIdIn(const UserGameData& game) {
    for (const auto& [id, object] : *game.SceneData->SectorScene->SceneObjects) {
      if (object->TypeId == kBenchType) return id;
    }
    ADD_FAILURE() << "no bench in the sector";
    return 0;
  }

  // The id of the sector storage whose first stack of `type` holds `count`.
  static int32_t StorageHolding(InventoryItemTypeId type, int32_t count) {
    auto guard = Read();
    const auto* sector = guard.Model()->User().Inventories()->One(kSectorContainer);
    for (const auto& storage : sector->Storages()) {
      const auto items = storage->Items().Of(type);
      if (!items.empty() && items.front()->Count() == count) return storage->Id();
    }
    ADD_FAILURE() << "no storage holds " << count;
    return 0;
  }

  // The player's learnt blueprints and recipes opened by upgrades.
  static std::function<void(UserGameData&)> CraftingState(const std::vector<int32_t>& blueprints,
                                                          const std::vector<int32_t>& opened) {
    return [=](UserGameData& game) {
      game.CraftingData->Blueprints = blueprints;
      game.CraftingData->Recipes = opened;
    };
  }

  // The player's own storages emptied: the pockets and backpack carry nothing.
  static std::function<void(UserGameData&)> NothingCarried() {
    return [](UserGameData& game) {
      for (auto& [id, storage] : game.InventoryData->Inventory->Storages) {
        (void)id;
        storage->Items.Clear();
        storage->Slots.clear();
      }
    };
  }

  int32_t benchStorage = 0;
  int32_t chestStorage = 0;
  int32_t benchId = 0;
};

}  // namespace game::test
