// The stand-in's crafting orders: starting on the hero and at the sector's bench takes the
// ingredients and reserves the product, the advance turns iterations over and drops finished
// orders, and a bench boost charges the skipped time.

#include "apps/local_server/crafting_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/crafting_commands.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"

namespace local_server {
namespace {

// Runs the crafting rules directly on a PlayerState, with no world or handlers in between. A test
// starts or boosts an order with a command, then moves the player's own clock with AdvanceBy, and
// it is this advance that finishes iterations, delivers products and drops finished orders.
// Results are read from the storages: ingredients leave at the start of an iteration, while the
// product is only reserved until its end. Refusals are tried on a copy, so they leave the
// fixture's state as it was.
constexpr int64_t kOrdersAccount = 7;
constexpr int64_t kOrdersSignIn = 1'800'000'000'000;
constexpr int32_t kOrdersBenchType = 50001;
constexpr int32_t kOrdersHeroRecipe = 901;       // 2 s: 2 pine logs and a stone into a stone axe
constexpr int32_t kOrdersFurnitureRecipe = 123;  // 2 s: 3 pine logs into a campfire

class CraftingOrdersTest : public ::testing::Test {
 protected:
  // The state member has its own initialiser and is complete before this body runs, so the advance
  // works on a whole new player.
  CraftingOrdersTest() { AdvanceTo(state, kOrdersAccount, kOrdersSignIn); }

  CommandAnswer Command(const std::string& method, const std::string& input) {
    return ApplyCraftingCommand(state, kOrdersAccount, method, RawJson{input});
  }
  // The command's refusal as code and text; none when it passed.
  std::optional<std::pair<int32_t, std::string>> Refusal(const std::string& method,
                                                         const std::string& input) {
    // The command runs on a copy, so neither a refusal nor a command that passes alters the
    // fixture's state. An empty result therefore means only that the command would be accepted,
    // not that an order now exists.
    PlayerState copy = state;
    try {
      ApplyCraftingCommand(copy, kOrdersAccount, method, RawJson{input});
    } catch (const RuleFault& fault) {
      return std::make_pair(fault.Code(), std::string(fault.what()));
    }
    return std::nullopt;
  }
  // The step counts from the state's own time, so calls add up: two of 1000 ms cover a 2 s recipe.
  void AdvanceBy(int64_t ms) { AdvanceTo(state, kOrdersAccount, state.NormalizationTime + ms); }

  // Finds the bench by its type, so tests need not know its id. The result refers into the state,
  // so changes to the bench are seen through it; a missing bench throws instead of giving a null
  // to check.
  SceneObject& Bench() {
    for (auto& [id, object] : state.Scenes.Sector.Objects) {
      if (object.TypeId == kOrdersBenchType) return object;
    }
    throw std::logic_error("no bench");
  }
  // The bench holds only a storage id; the items themselves lie in the sector's inventory under
  // that id.
  ItemStorage& BenchStorage() {
    return *state.Scenes.Sector.Inventory.Find(Bench().Storage->StorageId);
  }
  static std::string RecipeInput(int32_t recipeId) {
    return R"({"r":)" + std::to_string(recipeId) + "}";
  }
  // The rest goes in before the closing brace and must bring its own comma: for bench 12,
  // ,"a":true gives {"b":12,"a":true}.
  std::string BenchInput(const std::string& rest = "") {
    return R"({"b":)" + std::to_string(Bench().Id) + rest + "}";
  }
  int32_t Carried(int32_t typeId) {
    return UnitsIn(PocketsWithBackpack(state), slot_types::kRegular, typeId);
  }
  // Sums reservations over items in whatever slots they lie, unlike Carried, which looks at
  // regular slots only.
  int32_t Reserved(const std::vector<ItemStorage*>& storages, int32_t typeId) {
    int32_t reserved = 0;
    for (const ItemStorage* storage : storages) {
      for (const auto& [id, item] : storage->Items) {
        if (item.TypeId == typeId) reserved += item.ReservedCount();
      }
    }
    return reserved;
  }

  PlayerState state = NewPlayerState(kOrdersAccount, kOrdersSignIn);
};

TEST_F(CraftingOrdersTest, AHeroRecipeTakesItsIngredientsAndDeliversItsProductWhenItEnds) {
  // Counts are taken before the start and compared as differences, so the test does not depend on
  // what a new player carries.
  const int32_t logs = Carried(item_types::kPineLog);
  const int32_t stones = Carried(item_types::kStone);
  const int32_t axes = Carried(item_types::kStoneAxe);
  const double experience = state.Hero.Experience;
  Command("Crafting.StartPlayer", RecipeInput(kOrdersHeroRecipe));

  ASSERT_EQ(state.Crafting.Orders.size(), 1U);
  // A copy, because the advance below removes the order from the list.
  const CraftingOrder order = state.Crafting.Orders.front();
  EXPECT_EQ(order.Id, 1);
  EXPECT_EQ(state.Crafting.NextOrderId, 2);
  EXPECT_EQ(order.State, order_states::kActive);
  // Zero pending means nothing follows the running iteration. A bench order leaves this field
  // empty instead and goes on while ingredients last.
  EXPECT_EQ(order.PendingCount, 0);
  EXPECT_FALSE(order.BenchId);
  EXPECT_EQ(order.TargetSlotTypeId, slot_types::kRegular);
  EXPECT_EQ(order.SourceStorageIds.size(), 2U);  // the pockets and the backpack
  EXPECT_EQ(Carried(item_types::kPineLog), logs - 2);
  EXPECT_EQ(Carried(item_types::kStone), stones - 1);
  EXPECT_EQ(Reserved(PocketsWithBackpack(state), item_types::kStoneAxe), 1);

  AdvanceBy(1000);  // half way
  ASSERT_EQ(state.Crafting.Orders.size(), 1U);
  EXPECT_NEAR(state.Crafting.Orders.front().ProcessedSeconds, 1.0, 1e-9);
  // The axe reserved at the start is not yet counted as carried.
  EXPECT_EQ(Carried(item_types::kStoneAxe), axes);

  AdvanceBy(1000);
  EXPECT_TRUE(state.Crafting.Orders.empty());  // its one iteration is done
  EXPECT_EQ(Carried(item_types::kStoneAxe), axes + 1);
  // The reservation turned into the delivered axe; it did not stay beside it.
  EXPECT_EQ(Reserved(PocketsWithBackpack(state), item_types::kStoneAxe), 0);
  EXPECT_GT(state.Hero.Experience, experience);
}

TEST_F(CraftingOrdersTest, AHeroStartIsRefusedByTheRulesInOrder) {
  struct Case {
    std::string input;
    int32_t code;
    std::string text;
  };
  // The order shows in recipe 1: it is not open either, yet the answer is 108, so the bench rule
  // is asked before the open rule.
  const std::vector<Case> cases = {
      {R"({"r":999})", 1, "Item cannot be crafted: recipe '999' was not found."},
      {R"({"r":1})", 108, "Item cannot be crafted: bench is required."},
      {R"({"r":902})", 103, "Item cannot be crafted: recipe '902' is not open."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto refusal = Refusal("Crafting.StartPlayer", c.input);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->first, c.code);
    EXPECT_EQ(refusal->second, c.text);
  }

  // Ingredients: the pockets and the backpack lose their stones.
  for (ItemStorage* storage : PocketsWithBackpack(state)) {
    WithdrawUnits({storage}, slot_types::kRegular, item_types::kStone, 1000);
  }
  // The logs are still there, so the stone alone makes the recipe fail.
  const auto noStone = Refusal("Crafting.StartPlayer", RecipeInput(kOrdersHeroRecipe));
  ASSERT_TRUE(noStone);
  EXPECT_EQ(noStone->first, 104);
  EXPECT_EQ(noStone->second, "Cannot craft: not enough ingredients.");
  EXPECT_TRUE(state.Crafting.Orders.empty());
}

TEST_F(CraftingOrdersTest, AFurnitureRecipeCraftsIntoTheSectorsFurnitureStorageOnlyInTheSector) {
  // Compares addresses: the current scene must be the sector itself for this recipe to be
  // accepted.
  ASSERT_EQ(state.CurrentScene(kOrdersAccount), &state.Scenes.Sector);
  Command("Crafting.StartPlayer", RecipeInput(kOrdersFurnitureRecipe));
  const CraftingOrder order = state.Crafting.Orders.front();
  EXPECT_EQ(order.TargetContainerId, state.Scenes.Sector.Inventory.Id);
  EXPECT_EQ(order.TargetSlotTypeId, slot_types::kFurniture);
  ASSERT_EQ(order.TargetStorageIds.size(), 1U);
  ItemStorage& furniture = *state.Scenes.Sector.Inventory.Find(order.TargetStorageIds.front());
  EXPECT_EQ(furniture.TypeId, storage_types::kFurniture);
  AdvanceBy(2000);
  int32_t campfires = 0;
  for (const auto& [id, item] : furniture.Items) {
    // A campfire still being crafted already lies in the storage as an item, so it has to be left
    // out of the count.
    if (item.TypeId == item_types::kCampfire && item.Count() == 1 && !item.IsBeingCrafted()) {
      ++campfires;
    }
  }
  EXPECT_EQ(campfires, 2);  // the one stored and the one crafted

  state.OpenedForms.Forms = std::vector<int32_t>{1};  // away from the scene
  const auto away = Refusal("Crafting.StartPlayer", RecipeInput(kOrdersFurnitureRecipe));
  ASSERT_TRUE(away);
  EXPECT_EQ(away->first, 161);
  EXPECT_EQ(away->second, "Item can be placed only in sector.");
}

TEST_F(CraftingOrdersTest, ABenchOrderRunsWhileItsStorageHoldsIngredientsAndIsThenDropped) {
  // Ten logs at two for each iteration set the length of the whole run: five iterations of 60 s.
  ASSERT_EQ(UnitsIn({&BenchStorage()}, slot_types::kRegular, item_types::kPineLog), 10);
  Command("Crafting.StartBench", BenchInput());
  ASSERT_EQ(state.Crafting.Orders.size(), 1U);
  const CraftingOrder started = state.Crafting.Orders.front();
  EXPECT_EQ(Bench().Building->Bench->OrderId, started.Id);
  EXPECT_EQ(started.BenchId, Bench().Id);
  // With no count given, the ingredients in the storage decide how many iterations follow.
  EXPECT_FALSE(started.PendingCount);
  EXPECT_EQ(started.TargetSlotTypeId, slot_types::kCrafting);
  // The product is a pine log too, so only the slot type tells them apart: ingredients lie in
  // regular slots, products in crafting slots. The start took two of the ten and reserved one.
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kRegular, item_types::kPineLog), 8);
  EXPECT_EQ(Reserved({&BenchStorage()}, item_types::kPineLog), 1);

  const auto busy = Refusal("Crafting.StartBench", BenchInput());
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->first, 103);
  EXPECT_EQ(busy->second, "Cannot craft: the bench is either busy or doesn't have a recipe.");

  // Two and a half iterations of 60 s: two products, the third running 30 s.
  AdvanceBy(150'000);
  ASSERT_EQ(state.Crafting.Orders.size(), 1U);
  EXPECT_EQ(state.Crafting.Orders.front().CraftedCount, 2);
  EXPECT_NEAR(state.Crafting.Orders.front().ProcessedSeconds, 30.0, 1e-6);
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kCrafting, item_types::kPineLog), 2);
  // Three iterations have begun, and each took its two logs at its start: 10 - 6 = 4, although
  // only two products exist.
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kRegular, item_types::kPineLog), 4);

  // Five runs in all; then nothing starts, the order goes and the bench is free.
  AdvanceBy(3600'000);
  EXPECT_TRUE(state.Crafting.Orders.empty());
  EXPECT_FALSE(Bench().Building->Bench->OrderId);
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kCrafting, item_types::kPineLog), 5);
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kRegular, item_types::kPineLog), 0);
}

TEST_F(CraftingOrdersTest, ABoostFinishesTheRunningIterationOrWithAllEveryOneStillPossible) {
  Command("Crafting.StartBench", BenchInput());
  AdvanceBy(20'000);
  const double crystals = state.Account.Resources.Crystals;
  // The rest of the running iteration: 40 s at 0.1 crystals a second.
  EXPECT_EQ(*Command("Crafting.BoostBench", BenchInput()).output, R"({"r":{"g":4,"t":0}})");
  // The boost pays for the 40 s left of 60 s, not for the full iteration.
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, crystals - 4);
  ASSERT_EQ(state.Crafting.Orders.size(), 1U);
  EXPECT_EQ(state.Crafting.Orders.front().State, order_states::kActive);
  // The next iteration began at once and from zero, so the boost carries no time over.
  EXPECT_DOUBLE_EQ(state.Crafting.Orders.front().ProcessedSeconds, 0);
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kCrafting, item_types::kPineLog), 1);
  // Two starts have taken four of the ten logs; the six left allow three more iterations beyond
  // the running one.
  EXPECT_EQ(PendingIterations(state.Scenes.Sector, Bench()), 3);

  // The running one and the three more the storage allows: 240 s.
  EXPECT_EQ(*Command("Crafting.BoostBench", BenchInput(R"(,"a":true)")).output,
            R"({"r":{"g":24,"t":0}})");
  // Both boosts together: 4 + 24 = 28.
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, crystals - 28);
  EXPECT_TRUE(state.Crafting.Orders.empty());
  EXPECT_FALSE(Bench().Building->Bench->OrderId);
  // One product from the first boost and four from the second use up all ten logs, which is why
  // the order is gone and the bench is free.
  EXPECT_EQ(UnitsIn({&BenchStorage()}, slot_types::kCrafting, item_types::kPineLog), 5);

  struct Case {
    std::string input;
    int32_t code;
    std::string text;
  };
  // The first case relies on the order having ended above; the same input was accepted while it
  // ran.
  const std::vector<Case> cases = {
      {BenchInput(), 0, "Bench crafting is not in progress."},
      {R"({"b":999})", 171, "Object with '999' was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto refusal = Refusal("Crafting.BoostBench", c.input);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->first, c.code);
    EXPECT_EQ(refusal->second, c.text);
  }
}

TEST_F(CraftingOrdersTest, ABoostIsRefusedForAWaitingOrderAndForABalanceShortOfItsPrice) {
  Command("Crafting.StartBench", BenchInput());
  state.Account.Resources.Crystals = 5;  // the boost of 60 s costs 6
  const auto poor = Refusal("Crafting.BoostBench", BenchInput());
  ASSERT_TRUE(poor);
  EXPECT_EQ(poor->first, 5);

  // The balance is still 5, too little for the price, yet the answer is 3: the order's state is
  // checked before the price.
  state.Crafting.Orders.front().State = order_states::kWaiting;
  const auto waiting = Refusal("Crafting.BoostBench", BenchInput());
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->first, 3);
  EXPECT_EQ(waiting->second, "Order must be active.");
}

TEST(CraftingBoostPriceTest, TheRateIsRoundedUpAndNeverBelowTheLeastPrice) {
  struct Case {
    double seconds;
    double crystals;
  };
  // At 0.1 crystals a second, 5 s makes 0.5 and 11 s makes 1.1, rounded up to 1 and 2; 60 s is
  // exactly 6 and stays so. Zero seconds still costs the least price, 1.
  for (const Case& c : std::vector<Case>{{0, 1}, {5, 1}, {11, 2}, {60, 6}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_DOUBLE_EQ(CraftingBoostPrice(c.seconds).Crystals, c.crystals);
    EXPECT_DOUBLE_EQ(CraftingBoostPrice(c.seconds).SoftCurrency, 0);
  }
}

}  // namespace
}  // namespace local_server
