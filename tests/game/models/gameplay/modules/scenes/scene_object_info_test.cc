// The rule operations of the scene object's info parts: the bench, the recycler, the trader's
// packs and their texts.
#include "game/models/gameplay/modules/scenes/scene_object_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "support/error_text.h"

namespace game {
namespace {

using test_support::ErrorText;
// ErrorText's result for a call that throws nothing, so passing and failing checks are compared
// the same way. It has to match the helper's own text exactly.
constexpr const char* kNoFailure = "<no failure>";

TEST(BenchObjectInfoTest, AnOrderIsInProgressAndTheRecipeComesFromTheCraftingRows) {
  BenchObjectInfo bench;
  EXPECT_FALSE(bench.HasOrder());
  EXPECT_EQ(ErrorText<core::LogicException>([&] { bench.EnsureIsInProgress(); }),
            "Bench crafting is not in progress.");
  // Zero counts as an order: the check looks at whether an id is set, not at its value.
  bench.OrderId = 0;
  EXPECT_EQ(ErrorText<core::LogicException>([&] { bench.EnsureIsInProgress(); }), kNoFailure);

  StaticData data;
  EXPECT_EQ(bench.Recipe(data), nullptr);  // no recipe selected
  bench.RecipeId = static_cast<ItemRecipeId>(12);
  EXPECT_EQ(bench.Recipe(data), nullptr);  // no crafting section
  data.Crafting.emplace();
  auto row = std::make_shared<ItemRecipe>();
  row->Id = ItemRecipeId{12};
  // The row goes in before Cache() is called. The lookup below must then return this same shared
  // row, since comparing the two pointers would not accept an equal copy.
  data.Crafting->Recipes.emplace().push_back(row);
  data.Crafting->Cache();
  EXPECT_EQ(bench.Recipe(data), row);
}

TEST(RecyclerObjectInfoTest, TheChecksAndTheBonusFollowCurrencyProgressAndOffers) {
  RecyclerObjectInfo recycler;
  EXPECT_FALSE(recycler.HasBonusFor(static_cast<InventoryItemTypeId>(501)));  // no offers list
  recycler.Offers = std::vector<int32_t>{501};
  EXPECT_TRUE(recycler.HasBonusFor(static_cast<InventoryItemTypeId>(501)));
  EXPECT_FALSE(recycler.HasBonusFor(static_cast<InventoryItemTypeId>(502)));

  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureHasSoftCurrency(); }),
            "Recycler doesn't have any currency.");
  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureIsInProgress(); }),
            "Recycler is not in progress.");
  // A fresh recycler has neither currency nor a Progress object, so the first two checks throw and
  // this one passes. Setting both below turns all three results around, and a single unit of
  // currency is enough.
  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureIsNotInProgress(); }), kNoFailure);
  recycler.SoftCurrency = 1;
  recycler.Progress = std::make_shared<ItemRecyclingProgress>();
  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureHasSoftCurrency(); }), kNoFailure);
  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureIsInProgress(); }), kNoFailure);
  EXPECT_EQ(ErrorText<core::LogicException>([&] { recycler.EnsureIsNotInProgress(); }),
            "Recycler is in progress.");
}

TEST(RecyclerObjectInfoTest, AnItemYieldsItsBonusCurrencyWhereTheRecyclerOffersItElseItsBreak) {
  RecyclerObjectInfo recycler;
  recycler.Offers = std::vector<int32_t>{501};
  InventoryItemType offered;
  offered.Id = static_cast<InventoryItemTypeId>(501);
  // Item 501 is on offer, yet without a recycling part the yield is 0 and not a failure.
  EXPECT_EQ(recycler.SoftCurrencyFor(offered), 0);  // no recycling part
  offered.RecyclingInfo = std::make_shared<RecyclingTypeInfo>();
  offered.RecyclingInfo->SoftCurrencyBreak = 3;
  offered.RecyclingInfo->SoftCurrencyWithBonus = 7;
  // The bonus amount replaces the plain one: 501 is in Offers, so the result is 7, not 3 + 7 = 10.
  EXPECT_EQ(recycler.SoftCurrencyFor(offered), 7);
  // The copy carries the same amounts, 3 and 7, so the id alone decides the result. 502 is not in
  // Offers and falls back to the break amount, 3.
  InventoryItemType other = offered;
  other.Id = static_cast<InventoryItemTypeId>(502);
  EXPECT_EQ(recycler.SoftCurrencyFor(other), 3);
}

TEST(ProductPackObjectTest, TheCountMustLieBetweenOneAndWhatRemains) {
  ProductPackObject pack;
  pack.RemainingSize = 3;
  struct Case {
    int32_t count;
    const char* failure;
  };
  // Both ends of the range 1 to 3 pass, and the values just outside, 0 and 4, fail. In the text,
  // "Having" is the pack's RemainingSize and "Expected" is the count asked for. Zero and negative
  // counts get the same message as a count that is too large.
  const Case cases[] = {
      {1, kNoFailure},
      {3, kNoFailure},
      {0, "Invalid count was specified: Having: [ 3 ], Expected: [ 0 ]."},
      {4, "Invalid count was specified: Having: [ 3 ], Expected: [ 4 ]."},
      {-1, "Invalid count was specified: Having: [ 3 ], Expected: [ -1 ]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(ErrorText<core::LogicException>([&] { pack.EnsureHasEnough(c.count); }), c.failure);
  }
}

TEST(ProductPackObjectTest, APackExpiresAtItsExpirationTimeWithCode750) {
  ProductPackObject pack;
  // A fixed instant keeps the test independent of the real clock.
  const base::DateTime expiration(638'000'000'000'000'000, base::DateTimeKind::Utc);
  EXPECT_NO_THROW(pack.EnsureNotExpired(expiration));  // no expiration: never
  pack.ExpirationTime = expiration;
  // One tick before the expiration still passes, while the expiration instant itself already fails
  // below, so the pack's valid time excludes its end.
  EXPECT_NO_THROW(pack.EnsureNotExpired(base::DateTime(expiration.Ticks() - 1)));
  // The exception is caught here because its code is checked along with its text. FAIL() covers
  // the case where nothing is thrown, which would otherwise pass unnoticed.
  try {
    pack.EnsureNotExpired(expiration);
    FAIL() << "passed";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 750);
    EXPECT_EQ(std::string(e.what()), "Pack is expired: Now: [ " + expiration.ToString() +
                                         " ], Expiration Time: [ " + expiration.ToString() + " ].");
  }
}

TEST(TraderObjectInfoTest, APackIsFoundByItsPositionOrNamed) {
  TraderObjectInfo trader;
  // With no Packs container at all, the failure reads the same as for a position missing from an
  // existing one.
  EXPECT_EQ(ErrorText<core::LogicException>([&] { (void)trader.PackAt(0); }),
            "Pack at position '0' was not found.");
  trader.Packs.emplace();
  auto pack = std::make_shared<ProductPackObject>();
  // The position is a key, not an index: the only pack is stored under 2, so PackAt(2) finds it
  // and PackAt(1) fails.
  trader.Packs->Add(2, pack);
  EXPECT_EQ(trader.PackAt(2), pack);
  EXPECT_EQ(ErrorText<core::LogicException>([&] { (void)trader.PackAt(1); }),
            "Pack at position '1' was not found.");
}

TEST(ProductPackObjectTest, APriceIsTheCountTimesTheTokensOfTheOwnersFirstRowOfTheItem) {
  SceneObjectType wagon;
  wagon.Id = SceneObjectTypeId::PeddlersWagonPh1;
  ProductPackObject pack;
  pack.TypeId = static_cast<InventoryItemTypeId>(701);
  // An owner without a TraderInfo gives the same error as one whose rows lack the item. The text
  // prints the owner's type by name, which is why the wagon's Id is set above.
  EXPECT_EQ(ErrorText<core::LogicException>([&] { (void)pack.Price(wagon, 1); }),
            "Pack of item type '701' has no price row in 'PeddlersWagonPh1'.");
  wagon.TraderInfo = std::make_shared<TraderTypeInfo>();
  // Item 701 has two rows, 4 and 9 tokens, and the first one wins. Three pieces therefore cost 3 *
  // 4 = 12, not 27.
  for (const auto& [typeId, tokens] : {std::pair{700, 1}, {701, 4}, {701, 9}}) {
    ProductPackType row;
    row.TypeId = typeId;
    row.Tokens = tokens;
    wagon.TraderInfo->Packs.push_back(row);
  }
  EXPECT_EQ(pack.Price(wagon, 3), 12);
  // Price does not check the count: zero simply costs 0, whereas EnsureHasEnough rejects it.
  EXPECT_EQ(pack.Price(wagon, 0), 0);
  pack.TypeId = static_cast<InventoryItemTypeId>(702);
  EXPECT_EQ(ErrorText<core::LogicException>([&] { (void)pack.Price(wagon, 1); }),
            "Pack of item type '702' has no price row in 'PeddlersWagonPh1'.");
}

}  // namespace
}  // namespace game
