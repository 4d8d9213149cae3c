// The raid workbench's chest bench in the assembled client signed in to the stand-in, pressed as
// the player would: a PvP chest on the thief's table started and sped up, each refused once by
// the stand-in first (the bench shows what it showed, both sides are as they were, one error
// popup opens), then done; its content taken into the pockets.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/views/modules/raids/raid_workbench_form.h"
#include "support/bank_roads_fixture.h"

namespace game::test {
namespace {

constexpr int64_t kPvpBenchAsh = 9001;
constexpr auto kPvpBenchThiefsTable = static_cast<SceneObjectTypeId>(50030);
constexpr int32_t kPvpBenchOpenSlot = 8;
constexpr int32_t kPvpBenchPlayer = 1;  // the player's own object in the sector

class PvpBenchRoadsE2eTest : public BankRoadsFixture {
 protected:
  void SetUp() override {
    for (const char* method : {"Raids.StartPvpChestOpen", "Raids.BoostPvpChestOpen"}) {
      run.game.Route(method);
    }
    BankRoadsFixture::SetUp();
    sections.emplace_back("ra");
    withScene = true;
  }
};

// A chest of six logs from an earlier raid waits in the table's open slot; the player holds the
// crystals for a speed-up.
TEST_F(PvpBenchRoadsE2eTest, APvpChestIsStartedSpedUpAndTakenOnTheThiefsTable) {
  int32_t table = 0;
  run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    player.Account.Resources.Crystals = 1'000;
    local_server::Scene& sector = player.Scenes.Sector;
    for (auto& [id, object] : sector.Objects) {
      if (object.TypeId == static_cast<int32_t>(kPvpBenchThiefsTable)) table = id;
    }
    local_server::Item chest =
        local_server::Rows().Inventory.Item(local_server::item_types::kPvpChest)->New(1);
    chest.PvpChest =
        local_server::PvpChestPart{kPvpBenchAsh,
                                   {{local_server::item_types::kPineLog, 6, std::nullopt}},
                                   run.NowMs() + 3'600'000};
    sector.Inventory.Find(sector.Find(table)->Storage->StorageId)
        ->Add(kPvpBenchOpenSlot, std::move(chest));
  });
  ASSERT_NE(table, 0);
  ASSERT_TRUE(run.FullRefresh());
  // The hero steps beside the table: the take reaches only that far.
  std::shared_ptr<SceneObjectPlace> beside;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto object = user.Scenes()->Sector()->Object(table);
    if (object && object->Place) {
      beside = SignedInAssembly::PlaceAt(object->Place->X() + 1, object->Place->Y());
    }
  });
  ASSERT_TRUE(beside);
  ASSERT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kPvpBenchPlayer, beside)).ok, 1);
  run.Advance(std::chrono::seconds(1));  // the step travels with the poll
  ASSERT_EQ(run.SceneDifference(), "");

  const auto form = Opened<RaidWorkbenchForm, RaidWorkbenchFormViewModel>(
      std::make_shared<RaidWorkbenchFormNavigation>(table, beside->Clone(),
                                                    WorkbenchTabs::BenchCraft),
      "RaidWorkbenchForm");
  ASSERT_NE(form.second, nullptr);
  PvpChestBenchViewModel& bench = *form.second->BenchCrafting->Bench;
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
  // The client opens the finished chest at once, the stand-in at its next move of the clock.
  RefusedOnceThenDone(
      "Raids.BoostPvpChestOpen", shown, [&] { return chest.BoostPrice.Value() > 0; },
      [&] { bench.OnBoostClick(); }, {}, [&] { run.Advance(std::chrono::milliseconds(200)); });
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
  CloseThrough(*form.second, *form.first);
}
}  // namespace
}  // namespace game::test
