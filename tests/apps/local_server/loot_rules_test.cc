/*
 * Checks how chopping a tree and opening a treasure turn into items, on a new player's state that
 * the fixture builds afresh for each test. The tests take objects from the sector by id and set
 * the chop counters or the action in progress by hand. They then either ask the loot functions
 * directly or let AdvanceTo play the time forward and count what reached the pockets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/loot_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"

namespace local_server {
namespace {

constexpr int64_t kLootSignIn = 1'800'000'000'000;
constexpr int64_t kLootAccount = 4;
constexpr int32_t kLootTreeId = 9;
constexpr int32_t kLootTreasureId = 14;
constexpr int32_t kLootPineLog = 3;
constexpr int32_t kLootStone = 6;
constexpr int32_t kLootAxe = 11;

class LootRulesTest : public ::testing::Test {
 protected:
  // The lookup runs again on each call and is dereferenced unchecked, so the sector must hold this
  // object whenever a test asks for it.
  SceneObject& Tree() { return *state.Scenes.Sector.Find(kLootTreeId); }
  int32_t CarriedLogs() {
    // Pockets and backpack are counted together, so it does not matter which of the two receives
    // the loot.
    return UnitsIn(PocketsWithBackpack(state), slot_types::kRegular, kLootPineLog);
  }

  PlayerState state = NewPlayerState(kLootAccount, kLootSignIn);
};

TEST_F(LootRulesTest, TheMinesLootGrowsWithTheChopsOfRewardedInstruments) {
  // The small pine gives 5 logs; the axe's coefficient 1 over the tree's 5 chops.
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> chopsByTool;
    double coefficient;
    int32_t logs;
  };
  // For the third case, 7 axe chops over 5 give 1.4, and 5 logs times 1.4 are 7. In the last, 2
  // over 5 would give 0.4, which is raised to 1.
  const std::vector<Case> cases = {
      {{}, 1, 5},
      {{{kLootAxe, 5}}, 1, 5},
      {{{kLootAxe, 7}}, 1.4, 7},
      {{{kLootAxe, 10}, {kLootPineLog, 4}}, 2, 10},  // a tool without a coefficient adds nothing
      {{{kLootAxe, 2}}, 1, 5},                       // never below the plain loot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coefficient);
    // The cases share one tree, so the chops of the case before must go first.
    Tree().Resource->Mining->ChopsCountByTool.Clear();
    for (const auto& [tool, chops] : c.chopsByTool) {
      Tree().Resource->Mining->ChopsCountByTool.Set(tool, chops);
    }
    EXPECT_DOUBLE_EQ(MineLootCoefficient(Tree()), c.coefficient);
    const std::vector<LootUnits> loot = MineLootOf(Tree());
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0].TypeId, kLootPineLog);
    EXPECT_EQ(loot[0].Count, c.logs);
  }
  // A resource without a loot table gives nothing.
  EXPECT_TRUE(MineLootOf(*state.Scenes.Sector.Find(1)).empty());
}

TEST_F(LootRulesTest, TheStrokeThatFellsTheTreeCarriesItsLootIntoThePockets) {
  AdvanceTo(state, kLootAccount, kLootSignIn);
  Tree().Resource->Mining->ChopsRemains = 2;
  // Ten axe chops over 5 make the coefficient 2, hence the 10 logs expected after the second
  // stroke.
  Tree().Resource->Mining->ChopsCountByTool.Set(kLootAxe, 10);
  const int32_t before = CarriedLogs();
  SceneObject& player = *state.Scenes.Sector.Find(1);
  for (const int64_t at : {kLootSignIn + 2000, kLootSignIn + 4000}) {
    // Each stroke is a mining action on the tree that is due to end at `at`, so advancing to
    // exactly that time completes it.
    player.State.Current = ObjectState{};
    player.State.Current.Mining = MiningPart{kLootTreeId, 1, 1, 1};
    player.State.Next = NextObjectState{ObjectState::MakeNothing(), at};
    AdvanceTo(state, kLootAccount, at);
    // Nothing until the last chop; then the doubled loot.
    EXPECT_EQ(CarriedLogs(), at == kLootSignIn + 2000 ? before : before + 10);
  }
  EXPECT_TRUE(Tree().State.Current.Mined);
}

TEST_F(LootRulesTest, ATreasureIsRolledIntoItsStorageOnce) {
  Scene& sector = state.Scenes.Sector;
  SceneObject& treasure = *sector.Find(kLootTreasureId);
  const std::optional<std::string> rolled = RollTreasureLoot(sector, treasure);
  ASSERT_TRUE(rolled);
  EXPECT_EQ(*rolled, R"({"i":{"3":3,"6":2}})");
  EXPECT_TRUE(treasure.Treasure->IsLootGenerated);
  ItemStorage& storage = *sector.Inventory.Find(treasure.Storage->StorageId);
  EXPECT_EQ(UnitsIn({&storage}, slot_types::kRegular, kLootPineLog), 3);
  EXPECT_EQ(UnitsIn({&storage}, slot_types::kRegular, kLootStone), 2);
  // The second call returns no value, and the unchanged count below shows that it added nothing.
  EXPECT_FALSE(RollTreasureLoot(sector, treasure));
  EXPECT_EQ(UnitsIn({&storage}, slot_types::kRegular, kLootPineLog), 3);
}

}  // namespace
}  // namespace local_server
