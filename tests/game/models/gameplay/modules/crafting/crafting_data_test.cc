// The crafting records: the order and the player's part on the wire, their hashes and merge, the
// static section's lookups and the recipe and blueprint names.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace game {
namespace {

using test_support::ErrorText;

// The values run through the items first and then the part: 1 to 70 are part 1 of level 1, and 71
// is StoneAxe again, in part 2. The cases sit on the ends of the range, where 0 and 895 fall just
// outside and print as plain numbers.
TEST(CraftingNamesTest, BlueprintsAreNamedByLevelPartAndItemAndOtherValuesPrintAsNumbers) {
  const struct {
    int32_t value;
    const char* name;
  } cases[] = {{1, "StoneAxe1_1"},          {2, "Pickaxe1_1"}, {70, "BatteringSymbol1_1"},
               {71, "StoneAxe1_2"},         {141, "Tunic1_3"}, {550, "Dagger2_5"},
               {894, "BatteringSymbol3_6"}, {0, "0"},          {895, "895"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToString(static_cast<BlueprintId>(c.value)), c.name) << c.value;
  }
  EXPECT_EQ(ToString(ItemRecipeId::Cap), "Cap");
  EXPECT_EQ(ToString(ItemRecipeId::RockingBoar), "RockingBoar");
  EXPECT_EQ(ToString(static_cast<ItemRecipeId>(451)), "MagicChest5");
  // 53 has no name although 451 has one, so the recipe ids have gaps and a check of the range
  // alone would not do.
  EXPECT_EQ(ToString(static_cast<ItemRecipeId>(53)), "53");
}

// The text is compared whole after a round trip, so a lost key, a changed key order or a rounded
// 12.5 would show. The hash is then probed by changing one field at a time.
TEST(CraftingDataTest, AnOrderKeepsEveryKeyAndItsHashLeavesOutOnlyTheBench) {
  const std::string text =
      R"({"i":1,"r":5,"o":12.5,"s":2,"c":4,"x":3,"u":[12,13],"b":7,"l":3,"a":[12],"y":1})";
  auto order = json::FromJsonStr<CraftingOrder>(text);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->TargetSlotTypeId, SlotTypeId::Crafting);
  EXPECT_EQ(order->SourceStorageIds, (std::vector<int32_t>{12, 13}));
  EXPECT_EQ(json::ToJsonStr(*order), text);

  CraftingOrder moved = *order;
  // Moving the order from bench 7 to 9 must leave the hash as it was.
  moved.BenchId = 9;
  EXPECT_EQ(moved.CalcHash(), order->CalcHash());
  // The plus turns each lambda into a plain function pointer. Without it every lambda has its own
  // type, and the braced list could not be deduced for the loop.
  for (auto change : {+[](CraftingOrder& o) { o.TargetSlotTypeId = SlotTypeId::Regular; },
                      +[](CraftingOrder& o) { o.SourceStorageIds.push_back(1); },
                      +[](CraftingOrder& o) { o.TargetContainerId = 1; },
                      +[](CraftingOrder& o) { o.CraftedCount = 5; }}) {
    // A new copy for each change, so that one change cannot hide that another has no effect on the
    // hash.
    CraftingOrder other = *order;
    change(other);
    EXPECT_NE(other.CalcHash(), order->CalcHash());
  }
}

// An absent pending count and a count of 0 both mean nothing is left to start. An active order is
// never finished, even at 0, because its last iteration is still running.
TEST(CraftingDataTest, AnOrderIsFinishedWhenWaitingWithNothingLeftToStart) {
  const struct {
    OrderState state;
    std::optional<int32_t> pending;
    bool finished;
  } cases[] = {{OrderState::Waiting, std::nullopt, true},
               {OrderState::Waiting, 0, true},
               {OrderState::Waiting, 2, false},
               {OrderState::Active, std::nullopt, false},
               {OrderState::Active, 0, false}};
  for (const auto& c : cases) {
    CraftingOrder order(ItemRecipeId{5}, c.pending);
    order.State = c.state;
    EXPECT_EQ(order.IsFinished(), c.finished);
  }
}

// Wraps the text as the "cr" section of otherwise empty static data. The caches are not built
// here; each test does that itself, which lets it watch Cache() fail.
StaticData CraftingSection(const std::string& section) {
  return *json::FromJsonStr<StaticData>(R"({"cr":)" + section + "}");
}

// The third refused section has a valid blueprint and no "r", so the missing recipe list alone is
// the cause. A missing "u" is allowed: blueprint lookups then answer null, as does a recipe lookup
// by an empty optional.
TEST(StaticCraftingDataTest, TheCacheRefusesRepeatedIdsAndAMissingRecipeList) {
  const char* refused[] = {
      R"({"r":[{"d":1},{"d":1}]})",
      R"({"r":[{"d":1}],"u":[{"i":4},{"i":4}]})",
      R"({"u":[{"i":4}]})",
  };
  for (const char* section : refused) {
    StaticData data = CraftingSection(section);
    EXPECT_THROW(data.Crafting->Cache(), base::InvalidOperationException) << section;
  }
  StaticData data = CraftingSection(R"({"r":[{"d":1}]})");
  data.Crafting->Cache();
  EXPECT_NE(data.Crafting->Recipe(ItemRecipeId{1}), nullptr);
  EXPECT_EQ(data.Crafting->Recipe(std::optional<ItemRecipeId>()), nullptr);
  EXPECT_EQ(data.Crafting->Blueprint(BlueprintId{4}), nullptr) << "no blueprint list";
}

// Recipes 1, 2 and 3 form a chain through "n" (next) and "p" (previous). A level counts the steps
// back to the start: 3 to 2 to 1 gives 2. Recipes 5 and 6 name each other as previous, so that
// walk has no end and must throw.
TEST(StaticCraftingDataTest, ChainsGiveLevelsAndTheRecipeABlueprintOpens) {
  StaticData data = CraftingSection(
      R"({"r":[{"d":1,"n":2},{"d":2,"p":1,"n":3,"u":{"b":[7,8]}},{"d":3,"p":2,"u":{"b":[8]}},)"
      R"({"d":4},{"d":5,"p":6},{"d":6,"p":5}],"u":[{"i":7,"x":2.5}]})");
  // The cycle of 5 and 6 does not stop the caches from being built; it is reported only when a
  // level is asked for.
  data.BuildCaches();
  const StaticCraftingData& crafting = *data.Crafting;
  EXPECT_EQ(crafting.Recipe(ItemRecipeId{1})->Level(data), 0);
  EXPECT_EQ(crafting.Recipe(ItemRecipeId{3})->Level(data), 2);
  EXPECT_EQ(ErrorText<base::InvalidOperationException>(
                [&] { (void)crafting.Recipe(ItemRecipeId{5})->Level(data); }),
            "Recipe chain of 'FeltCap' has a cycle.");
  EXPECT_EQ(crafting.Recipe(ItemRecipeId{2})->Next(data), crafting.Recipe(ItemRecipeId{3}));
  // Recipes 2 and 3 both require blueprint 8, and the one listed earlier is the answer.
  EXPECT_EQ(crafting.RecipeThatRequires(BlueprintId{8}), crafting.Recipe(ItemRecipeId{2}));
  EXPECT_EQ(crafting.RecipeThatRequires(BlueprintId{9}), nullptr);
  EXPECT_EQ(crafting.Blueprint(BlueprintId{7})->Experience, 2.5);
}

}  // namespace
}  // namespace game
