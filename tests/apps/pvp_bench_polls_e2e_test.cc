// The thief's table's local moves in the assembled client signed in to the stand-in, pressed as
// the player would: a stolen chest put from the pockets onto the table (by the put-all button or
// a double tap on its cell), and an opened chest's content taken into the pockets. The poll that
// carries each is refused once: the client keeps its moves and shows them throughout, one error
// is reported, and the poll after the pause carries them, both sides then agreeing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "support/pvp_bench_roads_fixture.h"

namespace game::test {
namespace {

enum class PvpBenchPutBy { PutAll, DoubleTap };

class PvpBenchPutE2eTest : public PvpBenchRoadsFixture,
                           public ::testing::WithParamInterface<PvpBenchPutBy> {
 protected:
  void Put() {
    if (GetParam() == PvpBenchPutBy::PutAll) {
      Workbench().OnPutAllClick();
      return;
    }
    const auto cell = CarriedChestCell();
    ASSERT_TRUE(cell) << Panel();
    cell->OnDoubleClick();
  }
};

TEST_P(PvpBenchPutE2eTest, AStolenChestPutOnTheTableOverARefusedPoll) {
  const int32_t table =
      ChangeTable([&](local_server::PlayerState& player, local_server::ItemStorage&) {
        local_server::ItemStorage& pockets = Pockets(player);
        int32_t free = 0;
        while (pockets.At(free)) ++free;
        AddStolenChest(pockets, free);
      });
  ASSERT_NE(table, 0);
  ASSERT_NE(OpenBeside(table), nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return CarriedChests() == 1; })) << Panel();
  ASSERT_TRUE(Bench().CurrentChest->IsEmpty.Value()) << Panel();

  CarriedOverARefusedPoll(
      "the put", [&] { Put(); },
      [&] { return !Bench().CurrentChest->IsEmpty.Value() && CarriedChests() == 0; });
  // The chest on the table is the stand-in's too: its opening starts there.
  EXPECT_TRUE(run.RunFramesUntil([&] { return Bench().CurrentChest->IsCanOpen.Value(); }))
      << Panel();
}

INSTANTIATE_TEST_SUITE_P(Gestures, PvpBenchPutE2eTest,
                         ::testing::Values(PvpBenchPutBy::PutAll, PvpBenchPutBy::DoubleTap),
                         [](const auto& info) {
                           return info.param == PvpBenchPutBy::PutAll ? "PutAll" : "DoubleTap";
                         });

using PvpBenchTakeE2eTest = PvpBenchRoadsFixture;

TEST_F(PvpBenchTakeE2eTest, AnOpenedChestsContentTakenOverARefusedPoll) {
  const int32_t table =
      ChangeTable([&](local_server::PlayerState&, local_server::ItemStorage& storage) {
        AddLogs(storage, 0, 6);
      });
  ASSERT_NE(table, 0);
  ASSERT_NE(OpenBeside(table), nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return Bench().CanTakeItem.Value() && ContentLogs() == 6; }))
      << Panel();
  const int32_t carried = CarriedLogs();

  CarriedOverARefusedPoll(
      "the take", [&] { Bench().OnTakeClick(); },
      [&] { return ContentLogs() == 0 && CarriedLogs() == carried + 6; });
  EXPECT_FALSE(Bench().CanTakeItem.Value()) << Panel();
}

}  // namespace
}  // namespace game::test
