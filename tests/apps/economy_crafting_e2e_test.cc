// Crafting through the assembled application, signed in to the stand-in of the servers: a
// recipe's upgrade, the hero's order, the home sector's bench loaded, started and boosted, and
// the kiln's recycling loaded, started, boosted, refreshed and collected. Each command is refused
// once by a scripted fault and then confirmed; after each step the client's sections and scene
// are the stand-in's kept ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/refresh_recycling_offers_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "support/economy_e2e_fixture.h"

namespace game::test {
namespace {

std::shared_ptr<SceneObjectPlace> BesideTheBench() { return SignedInAssembly::PlaceAt(16, 10); }
std::shared_ptr<SceneObjectPlace> BesideTheKiln() { return SignedInAssembly::PlaceAt(15, 29); }

TEST_F(EconomyE2eTest, CraftingAtTheHeroAndTheBenchAndTheKilnsRecyclingAgreeWithTheStandIn) {
  // The recipe upgraded by its blueprints opens the next level; the blueprints were learnt on
  // another device.
  run.ChangeStandInPlayer([](local_server::PlayerState& kept) {
    kept.Crafting.Blueprints.insert(kept.Crafting.Blueprints.end(), {1, 2});
  });
  ASSERT_TRUE(run.FullRefresh());
  RefusedOnceThenConfirmed("Crafting.UpgradeRecipe", [&] {
    return run.Run(std::make_shared<UpgradeRecipeCmd>(kEconomyE2eUpgradedRecipe));
  });

  // The hero's order: started, then finished by both sides' normalization.
  RefusedOnceThenConfirmed("Crafting.StartPlayer", [&] {
    return run.Run(std::make_shared<StartPlayerCraftingCmd>(kEconomyE2eHeroRecipe));
  });
  run.Advance(std::chrono::seconds(5));
  ExpectAgreement("the hero's order finished");

  // The bench gets two runs' worth of logs from the chest beside it, then starts and is boosted
  // with all: the boost's price comes with the reply.
  const int32_t benchStorage = StorageOf(kEconomyE2eBench);
  const int32_t chestStorage = StorageOf(kEconomyE2eChest);
  ASSERT_NE(benchStorage * chestStorage, 0);
  const std::optional<int32_t> chestLogs = SectorLogs(chestStorage, kEconomyE2eLogsForTheBench);
  ASSERT_TRUE(chestLogs);
  auto load = std::make_shared<MoveItemCmd>();
  load->From(kEconomyE2eSector, chestStorage, *chestLogs)
      .To(kEconomyE2eSector, benchStorage, 0)
      .Count(kEconomyE2eLogsForTheBench);
  run.Advance(std::chrono::seconds(10));  // the walk to the bench
  ASSERT_NO_FATAL_FAILURE(MoveLocally(load));
  RefusedOnceThenConfirmed("Crafting.StartBench", [&] {
    auto start = std::make_shared<StartBenchCraftingCmd>(kEconomyE2eBench);
    start->SetPlayerPlace(BesideTheBench());
    return run.Run(start);
  });
  const Resources beforeBoost = Balance();
  RefusedOnceThenConfirmed("Crafting.BoostBench", [&] {
    return run.Run(std::make_shared<BoostBenchCraftingCmd>(kEconomyE2eBench, true));
  });
  EXPECT_LT(Balance().Crystals, beforeBoost.Crystals);

  // The kiln recycles the pockets' logs: loaded from beside it, started, boosted with all and
  // its currency collected.
  const int32_t kilnStorage = StorageOf(kEconomyE2eKiln);
  const std::optional<std::pair<int32_t, int32_t>> logs = PocketLogs(kEconomyE2eLogsForTheKiln);
  ASSERT_NE(kilnStorage, 0);
  ASSERT_TRUE(logs);
  run.Advance(std::chrono::seconds(20));  // the walk to the kiln
  auto kilnLoad = std::make_shared<MoveItemCmd>();
  kilnLoad->From(kEconomyE2eOwn, logs->first, logs->second)
      .To(kEconomyE2eSector, kilnStorage, 0)
      .Count(kEconomyE2eLogsForTheKiln)
      .SetPlayerPlace(BesideTheKiln());
  ASSERT_NO_FATAL_FAILURE(MoveLocally(kilnLoad));
  RefusedOnceThenConfirmed("Recycling.Start", [&] {
    return run.Run(std::make_shared<StartRecyclingCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  RefusedOnceThenConfirmed("Recycling.Boost", [&] {
    return run.Run(std::make_shared<BoostRecyclingCmd>(kEconomyE2eKiln, true, BesideTheKiln()));
  });
  RefusedOnceThenConfirmed("Recycling.RefreshOffers", [&] {
    return run.Run(std::make_shared<RefreshRecyclingOffersCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  const Resources beforeCollect = Balance();
  RefusedOnceThenConfirmed("Recycling.Collect", [&] {
    return run.Run(std::make_shared<CollectSoftCurrencyCmd>(kEconomyE2eKiln, BesideTheKiln()));
  });
  EXPECT_GT(Balance().SoftCurrency, beforeCollect.SoftCurrency);

  ExpectAFullRefreshChangesNothing();
}

}  // namespace
}  // namespace game::test
