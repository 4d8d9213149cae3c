// The loot records: their keys, their hash, the pairing of touched items with modifications and
// the check that a malformed loot puts nothing.
#include "game/models/gameplay/modules/scenes/generated_loot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/mine_loot.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "hand_hash.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace game {
namespace {

using test::Fold;
using test_support::ErrorText;
// What ErrorText returns when the action throws nothing. It lets a table keep success and failure
// in one column and compare both as text.
constexpr const char* kPass = "<no failure>";

// The written text is compared character by character, so the sample has to list its keys in the
// order in which the records write them.
TEST(GeneratedLootTest, EveryRecordReadsAndWritesBackUnderItsKeys) {
  // Empty objects and an empty token list are in the sample on purpose: they have to come back as
  // {} and [], not be dropped.
  const std::string text =
      R"({"i":{"101":2,"103":1},"g":[{"i":102,"c":1,"o":[{"d":{"v":40}},{}]},{"i":104,"c":3}],)"
      R"("m":[{"w":{"t":[{"d":0.55},{}]}},{"a":{"t":[]}},{}]})";
  const auto loot = json::FromJsonStr<GeneratedLoot>(text);
  ASSERT_TRUE(loot);
  EXPECT_EQ(json::ToJsonStr(*loot), text);
  EXPECT_EQ((*loot->GeneratedItems)[0]->TypeId, static_cast<InventoryItemTypeId>(102));
  EXPECT_EQ((*(*loot->GeneratedItems)[0]->Modifications)[0]->Durability->Durability, 40);
  EXPECT_EQ((*loot->Modifications)[0]->WeaponInfo->Tokens[0]->DurabilityCoef, 0.55);
  // Absent parts are left out, so an empty loot writes no keys, whereas an empty list that is
  // present is written as [].
  EXPECT_EQ(json::ToJsonStr(GeneratedLoot()), "{}");

  // The flag is a number in JSON, and it is written even at its default, unlike the absent parts
  // of a loot.
  EXPECT_TRUE(json::FromJsonStr<LootSettings>(R"({"c":1})")->CoefficientForMinesEnabled);
  EXPECT_EQ(json::ToJsonStr(LootSettings()), R"({"c":0})");
}

// The expected value is built from the innermost record outwards, so a field added to a record, or
// a changed order of folding, breaks this test.
TEST(GeneratedLootTest, TheHashCombinesItemsGeneratedItemsAndModificationsByHand) {
  const auto loot = *json::FromJsonStr<GeneratedLoot>(
      R"({"i":{"101":2},"g":[{"i":102,"c":1,"o":[{"d":{"v":40}}]}],"m":[{"w":{"t":[{"d":0.5}]}}]})");
  // Two folds, as the durability 40 sits in a record of its own inside the modification of the
  // generated item.
  const uint32_t concrete = Fold({Fold({40})});
  const uint32_t generated = Fold({102, 1, concrete});
  // The double is first turned into its own 32-bit hash; only that value is folded.
  const uint32_t token = Fold({test::OfDouble(0.5)});
  const uint32_t weapon = Fold({token});
  // The 0 is the share of the armour part, which is absent here but still takes its place in the
  // fold.
  const uint32_t modification = Fold({weapon, 0});
  // Each map entry and each list item folds on its own into the running hash.
  EXPECT_EQ(static_cast<uint32_t>(loot.CalcHash()),
            Fold({test::Entry(101, 2), generated, modification}));
}

// A touched item that notes the factor of the modification it got.
struct Touched {
  // Stays empty when no modification reached the item, which sets an untouched item apart from one
  // with a factor of 0.
  std::optional<double> got;
};

TEST(GeneratedLootTest, TouchedItemsPairWithTheModificationsInOrderUntilEitherEnds) {
  // Makes a weapon modification with a single token, whose factor then identifies it in the
  // results.
  auto mod = [](double coefficient) {
    auto token = std::make_shared<ModificationToken>();
    token->DurabilityCoef = coefficient;
    auto modification = std::make_shared<LootItemModification>();
    modification->WeaponInfo = std::make_shared<WeaponModificationInfo>();
    modification->WeaponInfo->Tokens.push_back(token);
    return modification;
  };
  using List = GeneratedLoot::ModificationList<LootItemModification>;
  struct Case {
    const char* name;
    size_t touched;
    List modifications;
    std::vector<std::optional<double>> expected;
    const char* failure;
  };
  // Pairing stops at the shorter side. With three items and two modifications the third item gets
  // nothing, and with one item a null in second place is not looked at. When a null is reached,
  // the first item has already been changed and stays so: ApplyModifications rolls nothing back,
  // so whoever needs all or nothing has to check beforehand.
  const Case cases[] = {
      {"three items, two modifications",
       3,
       List{{mod(0.5), mod(0.25)}},
       {0.5, 0.25, std::nullopt},
       kPass},
      {"one item, two modifications", 1, List{{mod(0.5), mod(0.25)}}, {0.5}, kPass},
      {"no list", 2, std::nullopt, {std::nullopt, std::nullopt}, kPass},
      {"an empty list",
       2,
       List{std::vector<std::shared_ptr<LootItemModification>>{}},
       {std::nullopt, std::nullopt},
       kPass},
      {"a null one reached",
       2,
       List{{mod(0.5), nullptr}},
       {0.5, std::nullopt},
       "Modification is null."},
      {"a null one beyond the items", 1, List{{mod(0.5), nullptr}}, {0.5}, kPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept outside the lambda, so that the changes made before a failure can still be examined
    // after it.
    std::vector<Touched> items(c.touched);
    const std::string failure = ErrorText<core::LogicException>([&] {
      GeneratedLoot::ApplyModifications(
          items, c.modifications, [](Touched& item, const LootItemModification& modification) {
            item.got = modification.WeaponInfo->Tokens[0]->DurabilityCoef;
          });
    });
    EXPECT_EQ(failure, c.failure);
    std::vector<std::optional<double>> got;
    for (const Touched& item : items) got.push_back(item.got);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(GeneratedLootTest, AMalformedLootIsRefusedBeforeAnythingIsPut) {
  struct Case {
    const char* json;
    const char* failure;
  };
  // A count below 1 is refused, with the type and the count in the text. A missing generated item
  // has no type to name, so its position is given, counted from 0.
  const Case cases[] = {
      {R"({})", kPass},
      // Which modifications a pairing reaches depends on the storage: PutTo checks them.
      {R"({"i":{"101":2},"m":[{},null]})", kPass},
      {R"({"i":{"101":0}})", "Loot item '101' has an invalid count: 0."},
      {R"({"i":{"101":-3}})", "Loot item '101' has an invalid count: -3."},
      // Items win: the generated list is not put, so it is not checked.
      {R"({"i":{"101":1},"g":[null]})", kPass},
      {R"({"g":[{"i":102,"c":2,"o":[null]}]})", kPass},
      {R"({"g":[{"i":102,"c":0}]})", "Loot item '102' has an invalid count: 0."},
      {R"({"g":[{"i":102,"c":1},null]})", "Loot item at position 1 is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto loot = json::FromJsonStr<GeneratedLoot>(c.json);
    // Parsing accepts null entries and bad counts, so the refusal below comes from
    // EnsureIsWellFormed alone.
    ASSERT_TRUE(loot);
    EXPECT_EQ(ErrorText<core::LogicException>([&] { loot->EnsureIsWellFormed(); }), c.failure);
  }
}

TEST(MineLootTest, TheBonusCoefficientRewardsTheInstrumentsUsedWhenSwitchedOn) {
  constexpr int32_t kA = 201;
  constexpr int32_t kB = 202;
  constexpr int32_t kC = 203;
  constexpr auto kCoefficientMine = static_cast<SceneObjectTypeId>(60001);
  // kC is left out on purpose, to be the instrument without a coefficient.
  const base::Dictionary<int32_t, double> coefficients{{kA, 2.0}, {kB, 0.5}};
  LootSettings on;
  on.CoefficientForMinesEnabled = true;
  const LootSettings off;
  // An empty optional stands for a mine whose chops were not recorded by tool, which differs from
  // an empty dictionary.
  auto mining = [](std::optional<base::Dictionary<int32_t, int32_t>> chops) {
    MiningObjectInfo info;
    info.ChopsCountByTool = std::move(chops);
    return info;
  };
  struct Case {
    const char* name;
    const LootSettings* settings;
    MiningObjectInfo mining;
    int32_t total;
    double k;
  };
  // Each instrument adds coefficient / total x chops, and the sum never falls below 1. 0.5 / 10 x
  // 6 is 0.3 and becomes 1; a total of 0 gives 1 instead of a division by zero; kC adds nothing,
  // so 2 / 10 x 10 stays 2.
  const Case cases[] = {
      {"no settings", nullptr, mining(base::Dictionary<int32_t, int32_t>{{kA, 4}}), 10, 1},
      {"switched off", &off, mining(base::Dictionary<int32_t, int32_t>{{kA, 4}}), 10, 1},
      {"no chops by tool", &on, mining(std::nullopt), 10, 1},
      // 2 / 10 * 4 + 0.5 / 10 * 6
      {"two instruments", &on, mining(base::Dictionary<int32_t, int32_t>{{kA, 4}, {kB, 6}}), 10,
       1.1},
      {"a sum below 1", &on, mining(base::Dictionary<int32_t, int32_t>{{kB, 6}}), 10, 1},
      {"no total", &on, mining(base::Dictionary<int32_t, int32_t>{{kA, 4}}), 0, 1},
      {"an instrument without coefficient", &on,
       mining(base::Dictionary<int32_t, int32_t>{{kA, 10}, {kC, 6}}), 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared with a tolerance of a few last digits, as 0.8 + 0.3 need not be exactly 1.1 in
    // binary.
    EXPECT_DOUBLE_EQ(
        MineLoot::BonusCoefficient(kCoefficientMine, c.settings, c.mining, coefficients, c.total),
        c.k);
  }
  // The product is cut, not rounded: 5.5 gives 5 and 7.5 gives 7.
  EXPECT_EQ(MineLoot::ScaledCount(1.1, 5), 5);
  EXPECT_EQ(MineLoot::ScaledCount(1.5, 5), 7);
  // A product that does not fit gives the least int32, so the result can be negative; ScaledCount
  // does not clamp it.
  EXPECT_EQ(MineLoot::ScaledCount(std::numeric_limits<double>::infinity(), 5),
            std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace game
