// The carpenter's bench worked through its "WorkbenchForm" in the assembled client signed in to
// the stand-in, each gesture pressed on the form's view models as the view presses it: the
// bench supplied from a pocket, its order started, boosted and its product taken, and the bench
// upgraded from its upgrade tab. Each road is refused once by a scripted fault first. A refused
// command leaves the client and its form as they were, the stand-in's record unchanged and one
// error reported; the press after it is taken. A refused request that carries the local moves
// keeps them queued on the client (the fault is the carrier's, not theirs), and the next request
// carries them. After each road the client agrees with the stand-in.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "support/workbench_roads_fixture.h"

namespace game::test {
namespace {

TEST_F(WorkbenchRoadsE2eTest, APocketStackDoubleTappedGoesIntoTheBenchOverARefusedPoll) {
  const auto cell = PocketLogCell();
  ASSERT_TRUE(cell) << "no pocket holds pine logs";
  const auto shown = [&] {
    return std::to_string(BenchUnits(SlotTypeId::Regular)) + " in the bench, " +
           std::to_string(CarriedUnits(kWorkbenchRoadsPineLog)) + " carried";
  };
  const int32_t inBench = BenchUnits(SlotTypeId::Regular);
  CarriedOverARefusedPoll(
      "the supply", [&] { cell->OnDoubleClick(); },
      [&] { return BenchUnits(SlotTypeId::Regular) > inBench; }, shown);
  EXPECT_GT(BenchUnits(SlotTypeId::Regular), inBench);
  ExpectAgreement("supplied");
}

TEST_F(WorkbenchRoadsE2eTest, TheCraftButtonStartsTheOrderOnceARefusalIsUndone) {
  const auto shown = [&] {
    return std::string(Bench().CraftInProgress.Value() ? "crafting" : "idle") + ", " +
           std::to_string(BenchUnits(SlotTypeId::Regular)) + " in the bench, take " +
           (Bench().ShowTakeButton.Value() ? "shown" : "hidden");
  };
  RefusedOnceThenTaken(
      "Crafting.StartBench", [&] { return Bench().IsCanCraft.Value(); },
      [&] { Bench().OnCraftClick(); }, shown);
  EXPECT_TRUE(run.RunFramesUntil([&] { return Bench().CraftInProgress.Value(); }));
}

TEST_F(WorkbenchRoadsE2eTest, TheBoostButtonPaysForTheRunningIterationOnceARefusalIsUndone) {
  ASSERT_NO_FATAL_FAILURE(Craft());
  const int64_t before = Crystals();
  const auto shown = [&] {
    return std::to_string(Crystals()) + " crystals, " +
           std::to_string(BenchUnits(SlotTypeId::Crafting)) + " made, can take " +
           (Bench().ResultItem->CanTake.Value() ? "yes" : "no");
  };
  RefusedOnceThenTaken(
      "Crafting.BoostBench",
      [&] { return Bench().BoostPrice.Value() > 0 && Bench().BoostPrice.Value() <= Crystals(); },
      [&] { Bench().OnBoostClick(); }, shown);
  EXPECT_TRUE(run.RunFramesUntil([&] { return Crystals() < before; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return Bench().ResultItem->CanTake.Value(); }));
}

TEST_F(WorkbenchRoadsE2eTest, TheProductDoubleTappedGoesToThePocketsOverARefusedPoll) {
  ASSERT_NO_FATAL_FAILURE(Craft());
  Before boosted;
  ASSERT_TRUE(PressUntilTaken(
      "Crafting.BoostBench",
      [&] { return Bench().BoostPrice.Value() > 0 && Bench().BoostPrice.Value() <= Crystals(); },
      [&] { Bench().OnBoostClick(); }, [] { return std::string(); }, boosted));
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Crafting.BoostBench: OK") == 1; }));
  ASSERT_TRUE(TicksUntil([&] {
    return Bench().ResultItem->CanTake.Value() && BenchUnits(SlotTypeId::Crafting) > 0;
  })) << "no product waits in the bench";
  const auto shown = [&] {
    return std::to_string(BenchUnits(SlotTypeId::Crafting)) + " made, cell " +
           (Bench().ResultItem->IsEmpty.Value() ? "empty" : "full");
  };
  const int32_t carried = CarriedUnits(kWorkbenchRoadsPineLog);
  CarriedOverARefusedPoll(
      "the take", [&] { Bench().ResultItem->OnDoubleClick(); },
      [&] {
        return Bench().ResultItem->IsEmpty.Value() &&
               CarriedUnits(kWorkbenchRoadsPineLog) > carried;
      },
      shown);
  EXPECT_EQ(BenchUnits(SlotTypeId::Crafting), 0);
  EXPECT_TRUE(Bench().ResultItem->IsEmpty.Value());
}

TEST_F(WorkbenchRoadsE2eTest, TheUpgradeButtonStartsTheBenchsUpgradeOnceARefusalIsUndone) {
  form->Tabs.At(static_cast<int32_t>(WorkbenchTabs::BenchUpdate))->OnTabClick();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->SelectedTabIndex.Value() == static_cast<int32_t>(WorkbenchTabs::BenchUpdate) &&
           Upgrade().IngredientItems.Count() > 0;
  })) << "the upgrade tab shows no ingredients";
  form->Inventory->OnPutAllClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Upgrade().CanUpdate.Value(); }))
      << "put-all left the upgrade short";
  ASSERT_GT(BenchUnits(SlotTypeId::Upgrade), 0);
  // The supply's moves reach the stand-in with the next poll.
  ASSERT_TRUE(TicksUntil([&] { return run.SceneDifference().empty(); })) << run.SceneDifference();
  const auto shown = [&] {
    return std::string(Upgrade().IsUpdating.Value() ? "upgrading" : "standing") + ", " +
           std::to_string(BenchUnits(SlotTypeId::Upgrade)) + " in the upgrade slots";
  };
  RefusedOnceThenTaken(
      "Scene.UpgradeObject", [&] { return Upgrade().CanUpdate.Value(); },
      [&] { Upgrade().OnUpdateClick(); }, shown);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return Upgrade().IsUpdating.Value() && BenchUnits(SlotTypeId::Upgrade) == 0;
  })) << shown();
}

}  // namespace
}  // namespace game::test
