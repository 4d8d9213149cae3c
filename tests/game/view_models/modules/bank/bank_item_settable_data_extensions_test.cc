/*
 * Checks how prizes, united prizes, gacha pools and storage entries become the rows of a bank item
 * list. Helpers build the input over static data held in `statics`, the static functions of
 * BankItemSettableDataExtensions turn it into rows, and Rows() shortens those to strings, so that
 * one comparison covers order, counts and flags. The first fixture serves goods for ordering and
 * blueprints; the derived one swaps in goods that differ in kind and name.
 */
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BankItemSettableDataTest : public ::testing::Test {
 protected:
  BankItemSettableDataTest() {
    // Goods 10 and 20 stand for items 1 and 2; 30 for the blueprint item 3 (blueprint 7).
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":1},{"i":2},{"i":3,"b":{"b":7}}],"s":[]},)"
        R"("d":{"i":[{"i":10,"v":{"i":1}},{"i":20,"v":{"i":2}},{"i":30,"v":{"i":3}}]}})"));
  }

  // Goods are set in the order given, and that order matters: it is the fallback when no
  // PrizeOrder places a good. Items is optional, so it has to be created first; a plain Prize()
  // without it is the empty case tested below.
  static Prize PrizeOf(const std::vector<std::pair<int32_t, int32_t>>& goods) {
    Prize prize;
    prize.Items.emplace();
    for (const auto& [good, count] : goods)
      prize.Items->Set(static_cast<BankItemTypeId>(good), count);
    return prize;
  }

  // Each row as "good count", primary ones marked with '+', learnt ones with '*'.
  static std::vector<std::string> Rows(const std::vector<BankItemViewModel::SettableData>& rows) {
    // Both marks can stand together, primary first: a learnt primary good 30 with count 1 would
    // read "+*30 1".
    std::vector<std::string> text;
    for (const auto& row : rows) {
      text.push_back(std::string(row.IsPrimary ? "+" : "") + (row.IsLearnt ? "*" : "") +
                     std::to_string(static_cast<int32_t>(row.BankItemTypeId)) + " " +
                     std::to_string(row.Count));
    }
    return text;
  }

  // The initialiser runs before the constructor's body, which is why the constructors can already
  // fill the service.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
};

TEST_F(BankItemSettableDataTest, RowsFollowTheOrderPositionsStablyElseThePrizesOrder) {
  // Listed in neither ascending nor descending id order, so sorting by id would show. The last
  // argument makes the rows primary, hence the plus signs.
  const Prize prize = PrizeOf({{30, 1}, {10, 5}, {20, 2}});
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, nullptr, true)),
              ElementsAre("+30 1", "+10 5", "+20 2"));

  PrizeOrder order;
  order.Items.emplace();
  // Goods 20 and 10 share position 1, and 20 is set first here, so "10 5" ahead of "20 2" can only
  // come from the prize's own order. Good 30 has no position and moves from first to last.
  order.Items->Set(static_cast<BankItemTypeId>(20), 1);
  order.Items->Set(static_cast<BankItemTypeId>(10), 1);
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, &order, nullptr, false)),
              ElementsAre("10 5", "20 2", "30 1"))
      << "equal positions keep the prize's order; an unplaced good comes last";

  EXPECT_THAT(BankItemSettableDataExtensions::AsSettableData(Prize(), &order, nullptr, false),
              IsEmpty());
}

TEST_F(BankItemSettableDataTest, OnlyATaughtBlueprintIsLearnt) {
  const Prize prize = PrizeOf({{10, 1}, {30, 1}});
  RewardClaimedInfo info;
  info.StaticData = statics.get();
  // The link runs over the static data: good 30 stands for item 3, which teaches blueprint 7. Good
  // 10 teaches none and stays unmarked.
  info.LearnedBlueprints = std::vector<BlueprintId>{BlueprintId{7}};
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, &info, false)),
              ElementsAre("10 1", "*30 1"));
  // Without the claim info the same prize marks nothing, so callers that pass null simply get
  // unmarked rows.
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(prize, nullptr, nullptr, false)),
              ElementsAre("10 1", "30 1"));

  const auto plan = BankItemTypeIdExtensions::AsType(static_cast<BankItemTypeId>(30), *statics);
  // Both missing inputs mean "not learnt" and not an error: first no list of learnt blueprints for
  // a real plan, then no item type with a list that is filled.
  EXPECT_FALSE(
      BankItemSettableDataExtensions::IsBlueprintLearned(plan.get(), *statics, std::nullopt));
  EXPECT_FALSE(BankItemSettableDataExtensions::IsBlueprintLearned(nullptr, *statics,
                                                                  info.LearnedBlueprints));
}

// The gacha pools and storage entries: goods 40 and 41 stand for weapons ("bow", "axe"), 50 for
// armour ("cap"), 60 for a food that is also wearable ("apple"), 70 for a plain item ("Rope",
// after "apple" in the text order, before it in byte order); 99 is no
// good of the static data.
class BankItemRowBuildersTest : public BankItemSettableDataTest {
 protected:
  BankItemRowBuildersTest() {
    // Runs after the base constructor, so goods 10, 20 and 30 are replaced for these tests. An
    // item with `q` and a `w` part counts as a weapon, and `q` alone as armour; item 6 has `f`
    // beside `q`, which puts its good 60 with the rest.
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":4,"q":{"w":{}}},{"i":5,"q":{}},{"i":6,"q":{},"f":{}},{"i":7}],"s":[]},)"
        R"("d":{"i":[{"i":40,"n":{"c":"bow"},"v":{"i":4}},{"i":41,"n":{"c":"axe"},"v":{"i":4}},)"
        R"({"i":50,"n":{"c":"cap"},"v":{"i":5}},{"i":60,"n":{"c":"apple"},"v":{"i":6}},)"
        R"({"i":70,"n":{"c":"Rope"},"v":{"i":7}}]}})"));
  }
  // A pool of the goods and counts, ordered by `positions` (good, position) when given.
  static std::shared_ptr<GachaPool> Pool(
      const std::vector<std::pair<int32_t, int32_t>>& goods,
      const std::vector<std::pair<int32_t, int32_t>>* positions) {
    auto pool = std::make_shared<GachaPool>();
    pool->PoolItems.emplace();
    for (const auto& [good, count] : goods) {
      pool->PoolItems->push_back(
          std::make_shared<PoolItem>(PoolItem{static_cast<BankItemTypeId>(good), count}));
    }
    // A null `positions` leaves the pool without an Order at all, which is a different case from
    // an order that places nothing.
    if (positions) {
      pool->Order = std::make_shared<PrizeOrder>();
      pool->Order->Items.emplace();
      for (const auto& [good, at] : *positions) {
        pool->Order->Items->Set(static_cast<BankItemTypeId>(good), at);
      }
    }
    return pool;
  }
  // A coefficient left out stays empty in the entry; the storage test sets it where it wants to
  // follow a value into the row.
  static std::shared_ptr<BankItem> Entry(int32_t id, int32_t good, int32_t count,
                                         std::optional<double> coefficient = std::nullopt) {
    return std::make_shared<BankItem>(
        BankItem{id, static_cast<BankItemTypeId>(good), count, coefficient});
  }
};

TEST_F(BankItemRowBuildersTest, UnitedPrizesListThePrimaryPartFirstEachByTheSharedOrder) {
  UnitedPrize united;
  // The parts are sorted separately by the one shared order. Good 60 has position 1 and good 40
  // position 2, yet 40 comes earlier because the primary part is listed first; 70 is not placed
  // and ends its own part.
  united.Primary = std::make_shared<Prize>(PrizeOf({{40, 5}, {50, 3}}));
  united.Secondary = std::make_shared<Prize>(PrizeOf({{70, 1}, {60, 2}}));
  PrizeOrder order;
  order.Items.emplace();
  order.Items->Set(static_cast<BankItemTypeId>(40), 2);
  order.Items->Set(static_cast<BankItemTypeId>(50), 1);
  order.Items->Set(static_cast<BankItemTypeId>(60), 1);
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(united, &order)),
              ElementsAre("+50 3", "+40 5", "60 2", "70 1"));
  united.Primary.reset();
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(united, &order)),
              ElementsAre("60 2", "70 1"));
}

TEST_F(BankItemRowBuildersTest, GachaPoolsListByTheirOrderAscendingOrDescending) {
  const std::vector<std::pair<int32_t, int32_t>> positions = {{40, 3}, {50, 1}, {60, 2}};
  GachaPrize gacha;
  // Ascending gives 50 (1), 40 (3), then 70; descending gives 40, 50 and again 70, so an unplaced
  // good is last both ways and descending is not a plain reversal. Good 50 is in both pools and
  // gets a row from each, with its own count. The descending rows carry no primary mark.
  gacha.PrimaryPool = Pool({{40, 1}, {70, 4}, {50, 2}}, &positions);  // 70 is not placed
  gacha.SecondaryPool = Pool({{60, 6}, {50, 7}}, &positions);
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(gacha)),
              ElementsAre("+50 2", "+40 1", "+70 4", "50 7", "60 6"));
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::GetBankItemsSettableDataDescOrder(gacha)),
              ElementsAre("40 1", "50 2", "70 4", "60 6", "50 7"));

  // An absent pool gives no rows; a pool without an order keeps its own order.
  gacha.PrimaryPool.reset();
  gacha.SecondaryPool = Pool({{60, 6}, {40, 1}}, nullptr);
  EXPECT_THAT(Rows(BankItemSettableDataExtensions::AsSettableData(gacha)),
              ElementsAre("60 6", "40 1"));
  EXPECT_THAT(BankItemSettableDataExtensions::AsSettableData(GachaPrize{}), IsEmpty());
}

TEST_F(BankItemRowBuildersTest, StorageEntriesListWeaponsThenArmourThenTheRestByName) {
  const std::vector<std::shared_ptr<BankItem>> entries = {Entry(1, 70, 2), Entry(0, 60, 1),
                                                          Entry(2, 99, 3), Entry(17, 50, 1, 0.5),
                                                          Entry(3, 40, 1), Entry(4, 41, 1, 0.25)};
  // Weapons come by name, "axe" (41) before "bow" (40), then the cap, then "apple" and "Rope".
  // Good 99 has no name to sort by and closes the list. The entries are given in another order, so
  // the result owes nothing to it.
  const auto rows = BankItemSettableDataExtensions::AsSettableData(entries, *statics, false);
  EXPECT_THAT(Rows(rows), ElementsAre("41 1", "40 1", "50 1", "60 1", "70 2", "99 3"));
  // The coefficient belongs to entry 4, the axe, which was given last; it has to travel with its
  // entry through the sort.
  EXPECT_EQ(rows[0].DurabilityCoef, 0.25);
  EXPECT_EQ(rows[2].Id, 17);
  EXPECT_EQ(rows[3].Id, std::nullopt) << "entry id 0 gives no id: the good is claimed by type";

  using Kind = BankItemSettableDataExtensions::BankItemSortingType;
  // Good 99 checks that a type absent from the static data is sorted as Other and does not fail.
  const std::pair<int32_t, Kind> kinds[] = {{40, Kind::Weapon},
                                            {50, Kind::Armor},
                                            {60, Kind::Other},
                                            {70, Kind::Other},
                                            {99, Kind::Other}};
  for (const auto& [good, kind] : kinds) {
    EXPECT_EQ(BankItemSettableDataExtensions::GetSortingType(*Entry(1, good, 1), *statics), kind)
        << good;
  }
}

}  // namespace
}  // namespace game
