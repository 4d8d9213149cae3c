/*
 * Checks how the bench's upgrade tab moves pine logs between the pockets and the bench's Upgrade
 * slots, never supplying beyond what the upgrade still lacks. Host gives the bench a row that
 * needs 25 logs and binds the screen to the bench and the fixture's inventory panel. The tests set
 * the bench's stock through SupplyDirectly, act through the screen, run a frame and compare both
 * sides of the move.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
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
#include "game/view_models/modules/crafting/worbench_upgrade_view_model.h"
#include "json/json_main.h"
#include "sector_bench_fixture.h"

namespace game {
namespace {

constexpr int32_t kLogsRequired = 25;

// The new player at the sector's bench, whose level upgrades into a copy for 25 pine logs into
// its storage's Upgrade slots 4-8, with the upgrade tab bound to the bench and the pockets panel.
class WorbenchUpgradeViewModelTest : public test::SectorBenchFixture {
 protected:
  // The bench is found and given its upgrade row before the screen is bound, because Set takes the
  // bench's id and the screen works from that row. The screen is also handed to the fixture as the
  // behaviour of its cells.
  void Host() override {
    FindBench();
    GiveUpgradeRow(kLogsRequired, true, true);
    screen = std::make_shared<WorbenchUpgradeViewModel<UpgradeViewModel>>();
    screen->Set(
        place, benchId, [this] { ++completed; }, panel);
    cellBehaviour = screen;
    screen->Enable();
  }

  // The pine logs in the bench's Upgrade slots.
  int32_t Supplied() {
    // The count is limited to the Upgrade slots, so logs lying in the bench's other slots do not
    // blur the result.
    auto guard = Read();
    const auto storage =
        guard.Model()->User().Scenes()->Current()->Inventory()->Storage(benchStorage);
    return storage->Items().CountOf(pineLog, SlotTypeId::Upgrade);
  }
  // Writes into slot 4, the first Upgrade slot, straight in the model and past the screen. This
  // lets a test set up amounts that the screen itself would not supply.
  void SupplyDirectly(int32_t count) {
    const auto type = statics->Data()->Inventory->Item(pineLog);
    Edit([&](CompositeModel& model) {
      (void)model.User()
          .Inventories()
          ->One(sceneContainer)
          ->Storage(benchStorage)
          ->Add(type->New(count), 4);
    });
    Frame();
  }

  std::shared_ptr<WorbenchUpgradeViewModel<UpgradeViewModel>> screen;
  int32_t completed = 0;
};

TEST_F(WorbenchUpgradeViewModelTest, BindingTakesThePanelOverAndBindsTheUpgradePanel) {
  EXPECT_TRUE(panel->ShowPutAll.Value());
  EXPECT_EQ(screen->BenchUpgrade->SceneObjectId(), benchId);
  // The pocket cells now hand their gestures to this screen; the first cell is checked for the
  // rest.
  EXPECT_EQ(panel->PocketItems.At(0)->Location()->MovingBehaviour(), screen);
  EXPECT_EQ(panel->PocketItems.At(0)->Location()->PlayerPlace(), place);
}

TEST_F(WorbenchUpgradeViewModelTest, ADropSuppliesWhatTheUpgradeStillLacks) {
  // At least 30 logs are needed so that 15 or more remain after the first drop. The second drop
  // then has a stack to offer, and its refusal comes from the bench being complete.
  ASSERT_GE(CountAt(At::Pockets, 0), 30);
  const int32_t logs = CountAt(At::Pockets, 0);
  SupplyDirectly(10);
  EXPECT_TRUE(panel->CanPutAll.Value());
  screen->MoveItem(Dragged(At::Pockets, 0));
  Frame();
  EXPECT_EQ(Supplied(), kLogsRequired) << "15 of the stack complete the 25";
  EXPECT_EQ(CountAt(At::Pockets, 0), logs - 15);
  EXPECT_FALSE(panel->CanPutAll.Value()) << "nothing is lacking any more";

  // The same stack again: 25 - 25 leaves nothing lacking, so both counts stay as they were.
  screen->MoveItem(Dragged(At::Pockets, 0));
  Frame();
  EXPECT_EQ(Supplied(), kLogsRequired);
  EXPECT_EQ(CountAt(At::Pockets, 0), logs - 15);
}

// More than required (put there by another device) takes nothing either.
TEST_F(WorbenchUpgradeViewModelTest, ABuildingHoldingMoreThanRequiredTakesNothing) {
  // The bench holds 30 of 25, so the lack would come out as -5. It has to count as nothing, with
  // no logs flowing back to the pockets.
  SupplyDirectly(kLogsRequired + 5);
  const int32_t logs = CountAt(At::Pockets, 0);
  EXPECT_FALSE(panel->CanPutAll.Value());
  screen->MoveItem(Dragged(At::Pockets, 0));
  Frame();
  EXPECT_EQ(Supplied(), kLogsRequired + 5);
  EXPECT_EQ(CountAt(At::Pockets, 0), logs);
}

TEST_F(WorbenchUpgradeViewModelTest, ATargetInTheInventoryMovesTheStackThere) {
  SupplyDirectly(10);
  auto from = std::make_shared<ItemLocationParams>();
  // Slot 4 is where SupplyDirectly has just put the 10 logs.
  from->SetContainerId(sceneContainer).SetStorageId(benchStorage).SetIndex(4);
  // Pocket slot 6 is free and serves only as the target, so the whole stack lands there and the
  // Upgrade slots end up empty.
  screen->MoveItemTo(from, Dragged(At::Pockets, 6));
  Frame();
  EXPECT_EQ(Supplied(), 0);
  EXPECT_EQ(CountAt(At::Pockets, 6), 10);
}

TEST_F(WorbenchUpgradeViewModelTest, PutAllSuppliesTheWholeUpgrade) {
  // The bench starts with no logs in its Upgrade slots, so the single click has to bring all 25.
  screen->OnPutAllClick();
  Frame();
  EXPECT_EQ(Supplied(), kLogsRequired);
}

}  // namespace
}  // namespace game
