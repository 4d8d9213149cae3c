// The thief's-table panel over a player in its sector: the store slots, the open slot and the
// content cells, the opening's countdown and speed-up price on the ticks, one start per press with
// its sound, and the open slot of an expired chest.

#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/modules/raids/sp_raids_orders_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/pvp_chest_bed.h"
#include "support/scene_cmd_fixture.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/thiefs_table_fixture.h"

namespace game {
namespace {

class PvpChestBenchTest : public test::ThiefsTableFixture {
 protected:
  void TearDown() override {
    if (server.Sent()) server.Reject();
    bench.reset();
    ThiefsTableFixture::TearDown();
  }

  // The bed's sector with the chest 3 on the open slot when `opened`.
  void SetUpBench(bool opened, int64_t minutesSinceTaken = 0,
                  const std::string& staticRows = test::OrderStatics()) {
    SignInAtTable(opened, minutesSinceTaken, staticRows);
    bench = std::make_shared<PvpChestBenchViewModel>();
    bench->SetCallbacks(nullptr, [this] { ++updates; });
    bench->Set(test::kBedTable, nullptr);
    bench->Enable();
    Frame();
  }
  static std::vector<std::string> Cells(
      const core::Collection<IntractableInventoryItemViewModel>& cells) {
    std::vector<std::string> shown;
    for (const auto& cell : cells) {
      shown.push_back(cell->IsEmpty.Value() ? "-"
                                            : std::to_string(cell->ItemTypeId->TypeId.Value()));
    }
    return shown;
  }

  // The open slot's chest started and answered: 3600 s to go, 180 crystals to speed up.
  void StartOpening() {
    bench->OnOpenClick();
    Frame();
    ASSERT_TRUE(server.Sent());
    server.Reply();
    server.network.reset();
    Frame();
  }
  // The opening's order on the table, if any.
  std::shared_ptr<RaidChestOpenOrder> Order() {
    std::shared_ptr<RaidChestOpenOrder> found;
    Edit([&](CompositeModel& model) {
      const auto orders = model.User().Raids()->Orders().All();
      if (!orders.empty()) found = orders.front();
    });
    return found;
  }
  // The count of the pockets' first stack (0 when empty).
  int32_t PocketCount() {
    int32_t count = 0;
    Edit([&](CompositeModel& model) {
      if (const auto item = model.User().Inventory()->Pockets()->Items().OneAt(0)) {
        count = item->Count();
      }
    });
    return count;
  }

  std::shared_ptr<PvpChestBenchViewModel> bench;
  test::SceneCmdServer<StartOpeningPvpChestIn> server{*factory};
  int updates = 0;
};

TEST_F(PvpChestBenchTest, TheCellsShowTheStoreSlotsTheOpenSlotAndTheContent) {
  SetUpBench(/*opened=*/true);
  EXPECT_EQ(bench->WorkbenchName.Value(), "[l10n:workbench/upgrade/name-level#title]");
  ASSERT_EQ(bench->ChestItems.Count(), 2);  // the next level adds no store slot
  EXPECT_FALSE(bench->ChestItems.At(0)->IsEmpty.Value());
  EXPECT_TRUE(bench->ChestItems.At(1)->IsEmpty.Value());
  EXPECT_EQ(bench->ChestItems.At(0)->BenchLevel.Value(), "");
  // The stone on a regular slot, then nine empty cells.
  const std::vector<std::string> content = {"6", "-", "-", "-", "-", "-", "-", "-", "-", "-"};
  EXPECT_EQ(Cells(bench->StolenItems), content);
  const auto& open = *bench->CurrentChest;
  EXPECT_FALSE(open.IsEmpty.Value());
  EXPECT_TRUE(open.IsCanOpen.Value());
  EXPECT_FALSE(open.CanTake.Value());
  EXPECT_EQ(open.BoostPrice.Value(), 0);
  EXPECT_TRUE(bench->CanDoAction.Value());
  EXPECT_GT(updates, 0);
}

// The bed's second table level keeps a storage of four store slots, and a third one of five.
std::string LevelsAddingStoreSlots() {
  std::string rows = test::OrderStatics();
  const auto replace = [&rows](const std::string& from, const std::string& to) {
    const size_t at = rows.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    rows.replace(at, from.size(), to);
  };
  replace(R"({"i":50031,"pl":50030,"st":{"t":250030},"b":{},"h":{"b":1}})",
          R"({"i":50031,"pl":50030,"nl":50032,"st":{"t":250031},"b":{},"h":{"b":1}},)"
          R"({"i":50032,"pl":50031,"st":{"t":250032},"b":{},"h":{"b":1}})");
  replace(
      R"({"i":5,"s":13,"e":14}]}]},)",
      R"({"i":5,"s":13,"e":14}]},)"
      R"({"i":250031,"r":[{"i":0,"s":0,"e":10},{"i":8,"s":10,"e":14},{"i":9,"s":14,"e":15}]},)"
      R"({"i":250032,"r":[{"i":0,"s":0,"e":10},{"i":8,"s":10,"e":15},{"i":9,"s":15,"e":16}]}]},)");
  return rows;
}

TEST_F(PvpChestBenchTest, EachLaterLevelThatAddsStoreSlotsShowsOneLockedCell) {
  localization->texts["l10n:workbench/craft/recipe-item/level#label"] = "level {0}";
  SetUpBench(/*opened=*/false, 0, LevelsAddingStoreSlots());
  std::vector<std::string> levels;
  for (const auto& cell : bench->ChestItems)
    levels.push_back(cell->BenchLevel.Value().value_or(""));
  EXPECT_EQ(levels, (std::vector<std::string>{"", "", "level 2", "level 3"}));
  EXPECT_TRUE(bench->ChestItems.At(2)->IsEmpty.Value());
}

TEST_F(PvpChestBenchTest, AnEmptyOpenSlotOrAnExpiredChestCannotOpen) {
  SetUpBench(/*opened=*/false);
  EXPECT_TRUE(bench->CurrentChest->IsEmpty.Value());
  EXPECT_FALSE(bench->CurrentChest->IsCanOpen.Value());
  EXPECT_TRUE(bench->CurrentChest->CanTake.Value()) << "the stone on the table may be taken";
  EXPECT_EQ(bench->CurrentChest->BoostPrice.Value(), 0);
}

TEST_F(PvpChestBenchTest, AnExpiredChestOnTheOpenSlotCannotOpen) {
  SetUpBench(/*opened=*/true, /*minutesSinceTaken=*/61);
  EXPECT_FALSE(bench->CurrentChest->IsEmpty.Value());
  EXPECT_FALSE(bench->CurrentChest->IsCanOpen.Value());
}

TEST_F(PvpChestBenchTest, AnOpeningCountsDownAndItsPriceFalls) {
  SetUpBench(/*opened=*/true);
  bench->OnOpenClick();
  bench->OnOpenClick();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Raids.StartPvpChestOpen");
  EXPECT_EQ(server.SentJson(), R"({"i":2})");
  EXPECT_EQ(test::OrdersTagged(*factory, "StartPvpChestOpen"), 1u) << "one start per press";
  EXPECT_EQ(sounds->ItemSounds(), std::vector<int32_t>{-1});
  server.Reply();
  server.network.reset();
  Frame();

  const auto& open = *bench->CurrentChest;
  // 90 minutes over the bonus 0.5 + 1.
  EXPECT_DOUBLE_EQ(open.MaxOpenTime.Value(), 3600.0);
  EXPECT_DOUBLE_EQ(open.CurrentOpenTime.Value(), 3600.0);
  EXPECT_EQ(open.BoostPrice.Value(), 180);
  EXPECT_FALSE(open.IsCanOpen.Value());
  EXPECT_FALSE(open.CanTake.Value());
  TickAfter(600);
  EXPECT_DOUBLE_EQ(open.CurrentOpenTime.Value(), 3000.0);
  EXPECT_EQ(open.BoostPrice.Value(), 150);
  TickAfter(3000);
  Frame();
  EXPECT_TRUE(open.CanTake.Value());
  EXPECT_DOUBLE_EQ(open.CurrentOpenTime.Value(), 0.0);
}

TEST_F(PvpChestBenchTest, ASpeedUpPressWhileItRunsIsIgnored) {
  SetUpBench(/*opened=*/true);
  StartOpening();
  TickAfter(2900);  // 700 s to go: 35 of the 40 crystals held
  ASSERT_EQ(bench->CurrentChest->BoostPrice.Value(), 35);
  test::SceneCmdServer<PvpChestOrderIn, BoostPvpChestOpenOut> boost{*factory};
  bench->OnBoostClick();
  bench->OnBoostClick();
  Frame();
  ASSERT_TRUE(boost.Sent());
  EXPECT_EQ(boost.Method(), "Raids.BoostPvpChestOpen");
  EXPECT_EQ(test::OrdersTagged(*factory, "BoostPvpChestOpen"), 1u) << "one speed-up per press";
  boost.Reply(BoostPvpChestOpenOut{});
  boost.network.reset();
  Frame();
  EXPECT_TRUE(bench->CurrentChest->CanTake.Value());
}

TEST_F(PvpChestBenchTest, ATakePressWhileItsMovesWaitIsIgnored) {
  SetUpBench(/*opened=*/false);  // the stone lies on the table
  // A PvP switch holds the player's command queue: the take's moves wait behind it.
  test::SceneCmdServer<void> pvp{*factory};
  std::make_shared<EnablePvpCmd>()->Execute();
  Frame();
  ASSERT_TRUE(pvp.Sent());
  const size_t reports = errors->Reports().size();
  bench->OnTakeClick();
  bench->OnTakeClick();
  EXPECT_EQ(PocketCount(), 0) << "the moves wait";
  pvp.Reply();
  pvp.network.reset();
  Frame();
  EXPECT_EQ(PocketCount(), 5) << "the stone taken once";
  EXPECT_EQ(errors->Reports().size(), reports) << "no second take of a gone stack";

  // Once the moves have run, the next press is heard (and finds nothing left to take).
  const int before = updates;
  bench->OnTakeClick();
  Frame();
  EXPECT_GT(updates, before);
}

TEST_F(PvpChestBenchTest, ACommandFinishingAfterThePanelWentTouchesNothingOfIt) {
  // The start: the opening begins in the model all the same.
  SetUpBench(/*opened=*/true);
  bench->OnOpenClick();
  Frame();
  ASSERT_TRUE(server.Sent());
  bench->Disable();
  bench.reset();
  server.Reply();
  server.network.reset();
  Frame();
  const auto order = Order();
  ASSERT_TRUE(order);
  EXPECT_FALSE(order->IsCompleted(clock->UtcNow()));

  // The speed-up: the opening completes.
  SetUpBench(/*opened=*/true);
  StartOpening();
  TickAfter(2900);
  test::SceneCmdServer<PvpChestOrderIn, BoostPvpChestOpenOut> boost{*factory};
  bench->OnBoostClick();
  Frame();
  ASSERT_TRUE(boost.Sent());
  bench->Disable();
  bench.reset();
  boost.Reply(BoostPvpChestOpenOut{});
  boost.network.reset();
  Frame();
  ASSERT_TRUE(Order());
  EXPECT_TRUE(Order()->IsCompleted(clock->UtcNow()));

  // The take: the stone reaches the pockets.
  SetUpBench(/*opened=*/false);
  bench->OnTakeClick();
  bench->Disable();
  bench.reset();
  Frame();
  EXPECT_EQ(PocketCount(), 5);
}

// A table whose bonus makes the divisor 0 or negative opens at the chest's own time, with one
// warning however often the panel refreshes.
class PvpChestBenchBonusTest : public PvpChestBenchTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(PvpChestBenchBonusTest, ABonusOfMinusOneOrBelowLeavesTheOpeningTimeAsItIs) {
  SetUpBench(/*opened=*/true, 0, test::OrderStatics(GetParam()));
  bench->OnOpenClick();
  Frame();
  ASSERT_TRUE(server.Sent());
  server.Reply();
  server.network.reset();
  Frame();
  EXPECT_DOUBLE_EQ(bench->CurrentChest->MaxOpenTime.Value(), 5400.0);  // 90 minutes
  TickAfter(600);
  Frame();
  EXPECT_DOUBLE_EQ(bench->CurrentChest->CurrentOpenTime.Value(), 4800.0);
  EXPECT_EQ(logs.CountStartingWith("Thief's table 50030 speeds opening by"), 1u);
}

INSTANTIATE_TEST_SUITE_P(DivisorNotAboveZero, PvpChestBenchBonusTest,
                         ::testing::Values("-1", "-3"));

}  // namespace
}  // namespace game
