// The raid workbench's chest bench in the assembled client signed in to the stand-in, pressed as
// the player would: a PvP chest on the thief's table started and sped up, each refused once by
// the stand-in first (the bench shows what it showed, both sides are as they were, one error
// popup opens), then done; its content taken into the pockets.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "apps/local_server/player_state.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"
#include "support/pvp_bench_roads_fixture.h"

namespace game::test {
namespace {

constexpr int32_t kPvpBenchOpenSlot = 8;

using PvpBenchRoadsE2eTest = PvpBenchRoadsFixture;

// A chest of six logs from an earlier raid waits in the table's open slot; the player holds the
// crystals for a speed-up.
TEST_F(PvpBenchRoadsE2eTest, APvpChestIsStartedSpedUpAndTakenOnTheThiefsTable) {
  const int32_t table =
      ChangeTable([&](local_server::PlayerState& player, local_server::ItemStorage& storage) {
        player.Account.Resources.Crystals = 1'000;
        AddStolenChest(storage, kPvpBenchOpenSlot);
      });
  ASSERT_NE(table, 0);
  ASSERT_NE(OpenBeside(table), nullptr);
  PvpChestBenchViewModel& bench = Bench();
  PvpOpenChestSlotViewModel& chest = *bench.CurrentChest;
  // The speed-up's price follows the time left, which the bench reads again at each of the
  // model's normalizations: the panel shows whether it is offered.
  const auto shown = [&] {
    return std::string(chest.IsCanOpen.Value() ? "can open" : "cannot open") +
           (chest.CanTake.Value() ? ", can take" : "") +
           (chest.BoostPrice.Value() > 0 ? ", boost offered, " : ", no boost, ") +
           std::to_string(bench.StolenItems.Count()) + " stolen cells";
  };
  RefusedOnceThenDone(
      "Raids.StartPvpChestOpen", shown, [&] { return chest.IsCanOpen.Value(); },
      [&] { bench.OnOpenClick(); });
  EXPECT_GT(chest.BoostPrice.Value(), 0) << shown();

  run.Advance(std::chrono::seconds(30));
  // The client opens the finished chest at once, the stand-in at a later move of the clock: under
  // load the first may come before the stand-in has taken the speed-up's end.
  const auto standInOpened = [&] {
    for (int32_t step = 0; step < 10; ++step) {
      run.Advance(std::chrono::milliseconds(200));
      if (run.SectionDifference("ra") == "" && run.SceneDifference() == "") return;
    }
  };
  RefusedOnceThenDone(
      "Raids.BoostPvpChestOpen", shown, [&] { return chest.BoostPrice.Value() > 0; },
      [&] { bench.OnBoostClick(); }, {}, standInOpened);
  EXPECT_TRUE(run.RunFramesUntil([&] { return bench.CanTakeItem.Value(); })) << shown();

  // The take moves the logs into the pockets at once; the move travels with the next request.
  // The boost's end may reach the panel after its result shows, and a press meanwhile is ignored
  // (one command at a time): the player presses again until the take is taken.
  const size_t logsBefore = run.logs.Logs().size();
  if (!run.RunFramesUntil([&] {
        if (bench.CanTakeItem.Value()) bench.OnTakeClick();
        return !bench.CanTakeItem.Value();
      })) {
    std::string logged;
    const auto all = run.logs.Logs();
    for (size_t i = logsBefore; i < all.size(); ++i) logged += all[i].Message + "\n";
    ADD_FAILURE() << "the take moves nothing: " << shown() << "; logged since the press:\n"
                  << logged;
  }
  EXPECT_TRUE(ErrorPopups().empty());
  run.Advance(std::chrono::seconds(1));
  ExpectAgreement("taken");
}
}  // namespace
}  // namespace game::test
