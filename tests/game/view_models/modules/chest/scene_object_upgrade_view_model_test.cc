#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../crafting/sector_bench_fixture.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/chest/scene_object_upgrade_view_model.h"

namespace game {
namespace {

constexpr int32_t kUpgradeLogs = 5;
// Free pocket slots the tests put their own stacks into.
constexpr int32_t kFreePocketForDrop = 6;
constexpr int32_t kFreePocketForReturn = 7;

// The new player at the sector's bench, whose type levels up for 5 pine logs in its storage's
// Upgrade slots 4-8, with the upgrade tab bound to it in the chest form's argument order.
class SceneObjectUpgradeViewModelTest : public test::SectorBenchFixture {
 protected:
  void Host() override {
    FindBench();
    GiveUpgradeRow(kUpgradeLogs, true, true);
    tab = std::make_shared<SceneObjectUpgradeViewModel>();
    Bind();
    cellBehaviour = tab;
    tab->Enable();
  }

  // The host binds the tab each time it shows it.
  void Bind() {
    tab->Set(place, benchId, panel, [this] { ++completed; });
    Frame();
  }

  // The bench's type row changed by `edit`, and the tab bound again.
  void EditBenchType(const std::function<void(SceneObjectType&)>& edit) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    for (auto& row : objects) {
      if (row->Id != benchType) continue;
      row = std::make_shared<SceneObjectType>(*row);
      edit(*row);
    }
    scenes.Objects = objects;
    scenes.Cache();
    statics->Set(data);
    Bind();
  }

  // The units of the type in the bench's Upgrade slots.
  int32_t Supplied(InventoryItemTypeId type) {
    auto guard = Read();
    const auto storage =
        guard.Model()->User().Scenes()->Current()->Inventory()->Storage(benchStorage);
    return storage->Items().CountOf(type, SlotTypeId::Upgrade);
  }

  // The bench's Upgrade slots hold `supplied` pine logs, and the pockets' drop slot a stack of
  // `stack` items of `type` (none for 0).
  void Lay(int32_t supplied, InventoryItemTypeId type, int32_t stack) {
    const auto& items = *statics->Data()->Inventory;
    Edit([&](CompositeModel& model) {
      auto& inventories = *model.User().Inventories();
      auto bench = inventories.One(sceneContainer)->Storage(benchStorage);
      while (const auto item = bench->Items().OneAt(SlotTypeId::Upgrade)) {
        (void)bench->Remove(*item);
      }
      if (supplied > 0) (void)bench->Add(items.Item(pineLog)->New(supplied), 4);
      auto own = inventories.One(container)->Storage(pockets);
      for (const int32_t slot : {kFreePocketForDrop, kFreePocketForReturn}) {
        if (const auto item = own->Items().OneAt(slot)) (void)own->Remove(*item);
      }
      if (stack > 0) (void)own->Add(items.Item(type)->New(stack), kFreePocketForDrop);
    });
    Frame();
  }

  std::shared_ptr<SceneObjectUpgradeViewModel> tab;
  int32_t completed = 0;
};

TEST_F(SceneObjectUpgradeViewModelTest, BindingTakesThePanelOverAndBindsTheUpgradePanel) {
  EXPECT_TRUE(panel->ShowPutAll.Value());
  EXPECT_TRUE(panel->CanPutAll.Value()) << "the pockets carry pine logs the upgrade lacks";
  EXPECT_EQ(tab->ObjectId(), benchId);
  EXPECT_EQ(tab->BenchUpgrade->SceneObjectId(), benchId);
  EXPECT_EQ(panel->PocketItems.At(0)->Location()->MovingBehaviour(), tab);
  EXPECT_EQ(panel->PocketItems.At(0)->Location()->PlayerPlace(), place);
}

// A drop on an upgrade cell and a double tap on the carried stack both supply what the upgrade
// still lacks of the stack's type, at most the stack.
TEST_F(SceneObjectUpgradeViewModelTest, AGestureSuppliesTheMissingCountOfItsType) {
  const auto stone = ItemAt(At::Pockets, 1)->TypeId;
  ASSERT_NE(stone, pineLog);
  struct Case {
    const char* name;
    int32_t supplied;
    InventoryItemTypeId type;
    int32_t stack;
    int32_t moved;
  };
  const Case cases[] = {
      {"2 of 5 supplied, a stack of 7: the 3 missing", 2, pineLog, 7, 3},
      {"2 of 5 supplied, a stack of 2: the whole stack", 2, pineLog, 2, 2},
      {"the requirement met: nothing", kUpgradeLogs, pineLog, 7, 0},
      {"more than required (another device): nothing", kUpgradeLogs + 2, pineLog, 7, 0},
      {"not an ingredient: nothing", 2, stone, 7, 0},
  };
  auto upgradeCell = std::make_shared<ItemLocationParams>();
  upgradeCell->SetContainerId(sceneContainer).SetStorageId(benchStorage).SetIndex(4);
  for (const bool dropped : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dropped ? " (drop)" : " (double tap)"));
      Lay(c.supplied, c.type, c.stack);
      if (dropped) {
        tab->MoveItemTo(Dragged(At::Pockets, kFreePocketForDrop), upgradeCell);
      } else {
        tab->MoveItem(Dragged(At::Pockets, kFreePocketForDrop));
      }
      Frame();
      EXPECT_EQ(Supplied(pineLog), c.supplied + (c.type == pineLog ? c.moved : 0));
      EXPECT_EQ(CountAt(At::Pockets, kFreePocketForDrop), c.stack - c.moved);
      EXPECT_EQ(Supplied(stone), 0);
    }
  }
}

TEST_F(SceneObjectUpgradeViewModelTest, ASuppliedStackDraggedOntoAnEmptyPocketSlotGoesBackWhole) {
  Lay(3, pineLog, 0);
  auto from = std::make_shared<ItemLocationParams>();
  from->SetContainerId(sceneContainer).SetStorageId(benchStorage).SetIndex(4);
  tab->MoveItemTo(from, Dragged(At::Pockets, kFreePocketForReturn));
  Frame();
  EXPECT_EQ(Supplied(pineLog), 0);
  EXPECT_EQ(CountAt(At::Pockets, kFreePocketForReturn), 3);
}

// Put-all is enabled only while a carried ingredient is still lacking; with it off, and for a
// type that does not level up, a gesture moves nothing.
TEST_F(SceneObjectUpgradeViewModelTest, WithoutAnythingToSupplyPutAllIsOffAndNothingMoves) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool putAll;
  };
  const Case cases[] = {
      {"the requirement met", [this] { Lay(kUpgradeLogs, pineLog, 0); }, false},
      {"no next level: put-all stays, the gestures move nothing",
       [this] {
         Lay(0, pineLog, 0);
         EditBenchType([](SceneObjectType& row) { row.NextTypeId.reset(); });
       },
       true},
      {"no upgrade part",
       [this] {
         EditBenchType([](SceneObjectType& row) { row.SaleableInfo->UpgradeInfo.reset(); });
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const int32_t supplied = Supplied(pineLog);
    const int32_t logs = CountAt(At::Pockets, 0);
    EXPECT_EQ(panel->CanPutAll.Value(), c.putAll);
    tab->MoveItem(Dragged(At::Pockets, 0));
    Frame();
    EXPECT_EQ(Supplied(pineLog), supplied);
    EXPECT_EQ(CountAt(At::Pockets, 0), logs);
  }
}

TEST_F(SceneObjectUpgradeViewModelTest, PutAllSuppliesEveryMissingIngredient) {
  Lay(2, pineLog, 0);
  tab->OnPutAllClick();
  Frame();
  EXPECT_EQ(Supplied(pineLog), kUpgradeLogs);
  EXPECT_FALSE(panel->CanPutAll.Value());
}

}  // namespace
}  // namespace game
