/*
 * Checks the rules by which the bench's craft panel moves items: what the bench accepts, how much
 * of a stack it takes, and where stacks go on their way back. Host binds the screen to the bench
 * and to the fixture's inventory panel. The tests arrange slots directly in the model, act through
 * the screen's gestures and buttons, run a frame and then read both storages. The bench starts
 * with 10 pine logs in slot 0, and several tests count from that amount.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/crafting/workbench_craft_view_model.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "sector_bench_fixture.h"
#include "support/recording_user_id_services.h"

namespace game {
namespace {

// The new player at the sector's bench (recipe 1 over pine logs, 10 of them in its slot 0) with
// the craft panel bound to it and to the pockets and backpack panel.
class WorkbenchCraftViewModelTest : public test::SectorBenchFixture {
 protected:
  // FindBench comes first because the place and the bench id are passed on to Set. The shared
  // panel is then bound to this screen, which also becomes the behaviour of the fixture's own
  // cells.
  void Host() override {
    FindBench();
    screen = std::make_shared<WorkbenchCraftViewModel>();
    screen->Set(place, benchId, panel);
    cellBehaviour = screen;
    screen->Enable();
  }

  // The bench's slot set to `count` items of the type (0 empties it).
  void BenchSlot(int32_t index, InventoryItemTypeId typeId, int32_t count) {
    const auto type = statics->Data()->Inventory->Item(typeId);
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventories()->One(sceneContainer)->Storage(benchStorage);
      // The old stack is removed first, so the slot ends up with exactly `count` units and not
      // with a sum of old and new.
      if (const auto item = storage->Items().OneAt(index)) (void)storage->Remove(*item);
      if (count > 0) (void)storage->Add(type->New(count), index);
    });
    Frame();
  }
  // The units of the type in the bench.
  int32_t InBench(InventoryItemTypeId typeId) {
    // Counts over the whole storage, whichever slot the units lie in.
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    return scene->Inventory()->Storage(benchStorage)->Items().CountOf(typeId);
  }
  // Slot 0 must hold a stack when this is called, since the limit is asked of that item. The
  // storage is part of the question, so the pockets may have another limit for the same type.
  int32_t BenchMaxStack() {
    auto guard = Read();
    const auto storage =
        guard.Model()->User().Scenes()->Current()->Inventory()->Storage(benchStorage);
    return storage->Items().OneAt(0)->MaxStackSizeIn(*storage, *statics);
  }
  std::shared_ptr<IItemLocation> InTheBench(int32_t index) const {
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(sceneContainer).SetStorageId(benchStorage).SetIndex(index);
    return location;
  }
  // Taps a cell of the bench's storage, as its ingredient cell hands it on.
  void SelectInTheBench(int32_t index) {
    // Unlike the plain location above, this one carries the screen as its behaviour, which is how
    // the click on the cell reaches the screen.
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(sceneContainer).SetStorageId(benchStorage).SetIndex(index);
    location->SetMovingBehaviour(screen);
    auto cell = std::make_shared<IntractableInventoryItemViewModel>();
    {
      // The guard lives only for the binding and is released before the click and the frame that
      // follow.
      auto guard = Read();
      cell->Set(guard, location);
    }
    // The fixture keeps the cell, so it outlives this call and the selection does not refer to a
    // cell that is gone.
    ownCells.push_back(cell);
    cell->OnClick(true);
    Frame();
  }

  std::shared_ptr<WorkbenchCraftViewModel> screen;

 private:
  Slot<plugins::IAdsService> _adsSlot{std::make_shared<test_support::RecordingAdsService>()};
};

TEST_F(WorkbenchCraftViewModelTest, BindingTakesThePanelOverAndShowsPutAll) {
  EXPECT_TRUE(panel->ShowPutAll.Value());
  EXPECT_EQ(screen->ObjectId, benchId);
  EXPECT_EQ(screen->Bench->WorkbenchId(), benchId);
  EXPECT_EQ(screen->PlayerPlace, place);
  const auto cell = panel->PocketItems.At(0);
  ASSERT_NE(cell->Location(), nullptr);
  EXPECT_EQ(cell->Location()->MovingBehaviour(), screen);
  EXPECT_EQ(cell->Location()->PlayerPlace(), place);
}

// The put carries what the bench's first stack of the type has room for, or the whole stack
// when the bench holds none; a put of nothing is not sent.
TEST_F(WorkbenchCraftViewModelTest, APutCarriesTheRoomOfTheBenchsStack) {
  // Read while the bench still has its starting logs in slot 0, before the cases below empty or
  // refill it.
  const int32_t max = BenchMaxStack();
  // Above 10, `max - 5` is a real stack, and the 10 logs of the last case fit into an empty slot
  // as a whole.
  ASSERT_GT(max, 10);
  struct Case {
    int32_t inBench;
    int32_t expectedPut;
  };
  // With 5 units of room, 5 of the 10 logs go and 5 stay; a full stack takes none; an empty bench
  // takes all 10.
  for (const Case c : {Case{max - 5, 5}, Case{max, 0}, Case{0, 10}}) {
    SCOPED_TRACE(c.inBench);
    BenchSlot(0, pineLog, c.inBench);
    Put(At::Bag, 11, pineLog, 10);
    // Counted just before the gesture, so the comparison below covers this move alone.
    const size_t sent = network->Orders().size();
    screen->MoveItem(Dragged(At::Bag, 11));  // a double tap on the bag's stack
    Frame();
    EXPECT_EQ(InBench(pineLog), c.inBench + c.expectedPut);
    EXPECT_EQ(CountAt(At::Bag, 11), 10 - c.expectedPut);
    if (c.expectedPut == 0) {
      EXPECT_EQ(network->Orders().size(), sent);
    }
    // The last case moves the whole stack, so there may be nothing left to clear before the next
    // pass.
    if (ItemAt(At::Bag, 11)) Empty(At::Bag, 11);
  }
}

TEST_F(WorkbenchCraftViewModelTest, TheBenchTakesOnlyTheIngredientsOfItsShownRecipe) {
  // The type is noted before the move, so the check on the bench does not depend on where the
  // stones end up.
  const auto stone = ItemAt(At::Pockets, 1)->TypeId;
  const int32_t stones = CountAt(At::Pockets, 1);
  screen->MoveItemTo(Dragged(At::Pockets, 1), InTheBench(1));
  Frame();
  EXPECT_EQ(InBench(stone), 0) << "not an ingredient";
  EXPECT_EQ(CountAt(At::Pockets, 1), stones);

  // With the bench emptied, room cannot be the reason for a refusal, and any log found afterwards
  // would have come from the move.
  BenchSlot(0, pineLog, 0);
  screen->Bench->SelectedRecipe.reset();  // the panel shows another recipe
  screen->MoveItem(Dragged(At::Pockets, 0));
  EXPECT_EQ(InBench(pineLog), 0);
}

TEST_F(WorkbenchCraftViewModelTest, MovesTowardsTheInventoryFollowTheTargetSlot) {
  const int32_t logs = CountAt(At::Pockets, 0);
  // Onto another type: nothing.
  screen->MoveItemTo(InTheBench(0), Dragged(At::Pockets, 1));
  Frame();
  EXPECT_EQ(InBench(pineLog), 10);
  // Onto an empty slot: the whole stack goes there.
  screen->MoveItemTo(InTheBench(0), Dragged(At::Pockets, 6));
  Frame();
  EXPECT_EQ(InBench(pineLog), 0);
  EXPECT_EQ(CountAt(At::Pockets, 6), 10);
  // A double tap on a bench stack tops up the pockets' stacks first.
  BenchSlot(0, pineLog, 3);
  screen->MoveItem(InTheBench(0));
  Frame();
  EXPECT_EQ(InBench(pineLog), 0);
  // The 3 logs may join either pocket stack, so the sum is compared: the starting logs, the 10
  // moved before and these 3.
  EXPECT_EQ(CountAt(At::Pockets, 0) + CountAt(At::Pockets, 6), logs + 13);
}

TEST_F(WorkbenchCraftViewModelTest, TheWornBackpackStaysWhileItHoldsItems) {
  const auto worn = ItemAt(At::Equipment, 0);
  ASSERT_NE(worn, nullptr);
  // The target slot is free, so the refusal is due to the backpack's contents and not to the
  // target.
  screen->MoveItemTo(Dragged(At::Equipment, 0), Dragged(At::Pockets, 6));
  Frame();
  EXPECT_NE(ItemAt(At::Equipment, 0), nullptr);
  EXPECT_EQ(ItemAt(At::Pockets, 6), nullptr);
}

TEST_F(WorkbenchCraftViewModelTest, DivideOnABenchStackGoesToTheFirstFreePocketSlot) {
  // The cell has to be selected first, because the divide button acts on the selected stack. Ten
  // logs can be split in several ways, so a popup asks for the amount.
  SelectInTheBench(0);
  screen->OnDivideClick();
  Frame();
  const auto split = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->ContainerId, sceneContainer);
  EXPECT_EQ(split->StorageId, benchStorage);
  EXPECT_EQ(split->FreeContainerId, container);
  EXPECT_EQ(split->FreeStorageId, pockets);
  // Slot 6 is the first free pocket slot, and the popup receives it as the destination before
  // anything has moved.
  EXPECT_EQ(split->FreeIndex, 6);
  EXPECT_EQ(split->PlayerPlace, place);
  // Closed before the second case, which expects the split to happen without a popup.
  split->Close();
  Frame();

  // Two units can only be split into one and one, so the click moves one log at once.
  BenchSlot(0, pineLog, 2);
  SelectInTheBench(0);
  screen->OnDivideClick();
  Frame();
  EXPECT_EQ(InBench(pineLog), 1);
  EXPECT_EQ(CountAt(At::Pockets, 6), 1);
}

TEST_F(WorkbenchCraftViewModelTest, PutAllIsOfferedOnlyForAnIngredientWithRoomInTheBench) {
  EXPECT_TRUE(panel->CanPutAll.Value()) << "logs carried, room in the bench";
  BenchSlot(0, pineLog, BenchMaxStack());
  // Asks the screen to work out the offer again after the bench was changed directly in the model.
  screen->CanPutAnyIngredient();
  EXPECT_FALSE(panel->CanPutAll.Value()) << "the bench's stack of logs is full";
  BenchSlot(0, pineLog, 1);
  screen->CanPutAnyIngredient();
  EXPECT_TRUE(panel->CanPutAll.Value());

  screen->OnPutAllClick();
  Frame();
  // Only the direction is checked, since the amount depends on the logs carried and on the stack
  // limit.
  EXPECT_GT(InBench(pineLog), 1) << "the supply moved logs into the bench";
}

}  // namespace
}  // namespace game
