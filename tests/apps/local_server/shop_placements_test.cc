// The stand-in's shop as the bank shows it: where the offer types stand (tab, sub-tab, line and
// template), what the offers tell, and the crystal packs with their store prices.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/shop_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

// The key is optional so that a missing text can be told apart from an empty one.
struct PlacementText {
  std::optional<std::string> Key;
  JSON_RECORD(PlacementText, JF(Key, "c"));
};

// The template default of -1 matches none of the card templates below. A row left at -1 makes the
// lookup in the cards map throw instead of passing as kFeatured, which is 0.
struct PlacementRow {
  int32_t Tab = 0;
  int32_t SubTab = 0;
  int32_t Line = 0;
  int32_t Template = -1;
  JSON_RECORD(PlacementRow, JF(Tab, "t"), JF(SubTab, "s"), JF(Line, "l"), JF(Template, "i"));
};

struct VisibleRow {
  std::optional<PlacementText> Name;
  std::optional<PlacementText> Description;
  std::optional<PlacementText> Information;
  std::optional<PlacementText> Cta;
  std::string Banner;
  std::optional<std::vector<PlacementRow>> Tabs;
  JSON_RECORD(VisibleRow, JF(Name, "n"), JF(Description, "d"), JF(Information, "i"), JF(Cta, "c"),
              JF(Banner, "b"), JF(Tabs, "t"));
};

// Reads both the payment rows of the offers and the billing's own pack rows, so the two lists can
// be compared field by field.
struct PackRow {
  int32_t PriceId = 0;
  int32_t Crystals = 0;
  int32_t Bonus = 0;
  JSON_RECORD(PackRow, JF(PriceId, "pi"), JF(Crystals, "gm"), JF(Bonus, "gb"));
};

struct StorePriceRow {
  int32_t Id = 0;
  JSON_RECORD(StorePriceRow, JF(Id, "i"));
};

struct StorePricesRecord {
  std::vector<StorePriceRow> Prices;
  std::vector<PackRow> Packs;
  JSON_RECORD(StorePricesRecord, JF(Prices, "p"), JF(Packs, "d"));
};

// Three separate numberings follow: tabs up to kSpecial, sub-tabs up to kSoftCurrency, then card
// templates. The same number recurs with another meaning, as 0 does in kBest, kBestsellers and
// kFeatured, so their order in a key matters.
constexpr int32_t kBest = 0;
constexpr int32_t kEquipment = 1;
constexpr int32_t kSupplies = 2;
constexpr int32_t kBlueprints = 4;
constexpr int32_t kSpecial = 5;
constexpr int32_t kBestsellers = 0;
constexpr int32_t kGeneral = 3;
constexpr int32_t kSoftCurrency = 11;
constexpr int32_t kFeatured = 0;
constexpr int32_t kRegular = 1;
constexpr int32_t kSmall = 2;

// The display data is JSON text inside the offer type's row. A missing or unreadable text gives an
// empty record, which stands in no tab and fails the text checks instead of stopping the test.
VisibleRow VisibleOf(const OfferTypeRow& type) {
  return type.VisibleInfo
             ? json::FromJsonStr<VisibleRow>(type.VisibleInfo->Text).value_or(VisibleRow{})
             : VisibleRow{};
}

// The new player's offers by tab, sub-tab and line: the templates of their cards, with how many
// offers each holds.
using ShopLines = std::map<std::pair<int32_t, int32_t>, std::map<int32_t, std::map<int32_t, int>>>;
// Indexing creates a place, line or template at zero on first use, so the map holds just the
// places where some offer stands. An offer with several placement rows is counted once for each of
// them.
ShopLines NewPlayerShop() {
  ShopLines shop;
  const OffersSection offers = NewOffers();
  for (const ShopOffer& offer : *offers.Offers) {
    const OfferTypeRow* type = OfferRows()->One(offer.TypeId);
    // An offer whose type has no row cannot be placed, so it does not help to fill a line.
    if (!type) continue;
    // value_or returns the vector by value, and the loop keeps that copy alive although the record
    // from VisibleOf is already gone.
    for (const PlacementRow& place : VisibleOf(*type).Tabs.value_or(std::vector<PlacementRow>{})) {
      ++shop[{place.Tab, place.SubTab}][place.Line][place.Template];
    }
  }
  return shop;
}

TEST(ShopPlacementsTest, TheNewPlayersOffersFillTheBanksTabsAndLines) {
  ASSERT_NE(OfferRows(), nullptr);
  const auto shop = NewPlayerShop();
  const auto subTabsOf = [&](int32_t tab) {
    std::set<int32_t> subTabs;
    for (const auto& [place, lines] : shop) {
      if (place.first == tab) subTabs.insert(place.second);
    }
    return subTabs;
  };
  ASSERT_TRUE(shop.count({kBest, kBestsellers}));
  const auto& best = shop.at({kBest, kBestsellers});
  ASSERT_EQ(best.size(), 2U);
  EXPECT_EQ(best.at(0).begin()->first, kFeatured);
  EXPECT_EQ(best.at(1).begin()->first, kRegular);
  // A line shows only when its offers fill its template's cards: one, two or three.
  const std::map<int32_t, int> cards = {{kFeatured, 1}, {kRegular, 2}, {kSmall, 3}};
  for (const auto& [place, lines] : shop) {
    for (const auto& [line, templates] : lines) {
      SCOPED_TRACE(std::to_string(place.first) + "/" + std::to_string(place.second) + " line " +
                   std::to_string(line));
      // A line may not mix templates. With a single one, the first map entry speaks for the whole
      // line: a kRegular line with two offers passes as 2 >= 2, with one offer it fails.
      ASSERT_EQ(templates.size(), 1U);
      EXPECT_GE(templates.begin()->second, cards.at(templates.begin()->first));
    }
  }
  EXPECT_EQ(subTabsOf(kSupplies), (std::set<int32_t>{kGeneral, kSoftCurrency}));
  EXPECT_EQ(subTabsOf(kEquipment).size(), 1U);
  EXPECT_EQ(subTabsOf(kBlueprints).size(), 1U);
  // No offer of a new player may stand in this tab.
  EXPECT_TRUE(subTabsOf(kSpecial).empty());
}

TEST(ShopPlacementsTest, EveryShopOfferTellsWhatItIsAndOneOfBestIsDiscounted) {
  int32_t discounted = 0;
  int32_t triggered = 0;
  for (const OfferTypeRow& type : OfferRows()->All) {
    if (type.RewardType == offer_rewards::kStatus) continue;  // the quest screens' premiums
    SCOPED_TRACE(OfferTypeName(type.Id));
    const VisibleRow visible = VisibleOf(type);
    EXPECT_TRUE(visible.Name && visible.Name->Key);
    EXPECT_TRUE(visible.Description && visible.Description->Key);
    EXPECT_TRUE(visible.Cta && visible.Cta->Key);
    EXPECT_FALSE(visible.Banner.empty());
    // Both gacha reward types need the information text on top of the name, description and button
    // texts that the other offers have.
    if (type.RewardType == offer_rewards::kGacha || type.RewardType == offer_rewards::kGacha1) {
      EXPECT_TRUE(visible.Information && visible.Information->Key);
    }
    for (const OfferPriceInfoRecord& price :
         type.PriceInfos.value_or(std::vector<OfferPriceInfoRecord>{})) {
      ASSERT_TRUE(price.Price);
      // An old price and a discount percentage must come together; either one alone fails.
      EXPECT_EQ(price.OldPrice.has_value(), price.DiscountPercents.has_value());
      const auto tabs = visible.Tabs.value_or(std::vector<PlacementRow>{});
      // This counts prices, not offers: a type in kBest with two discounted prices would add 2 and
      // break the total of 1 expected below.
      if (price.OldPrice && std::any_of(tabs.begin(), tabs.end(), [](const PlacementRow& place) {
            return place.Tab == kBest;
          })) {
        ++discounted;
      }
    }
    if (type.TriggerInfo) {
      ++triggered;
      // The list is copied out because the section returned by NewOffers is a temporary. An offer
      // type with a trigger must not be among the offers a new player starts with.
      const auto offers = *NewOffers().Offers;
      EXPECT_TRUE(std::none_of(offers.begin(), offers.end(),
                               [&](const ShopOffer& offer) { return offer.TypeId == type.Id; }));
    }
  }
  EXPECT_EQ(discounted, 1);
  EXPECT_EQ(triggered, 1);
}

// Four packs for the bank and a fifth it leaves out, each sold at a store price of the billing,
// the billing's own pack rows agreeing; every store price of an offer is a billing price.
TEST(ShopPlacementsTest, TheCrystalPacksAndOfferPricesAreTheBillingsPrices) {
  // If the billing text does not parse, the price set stays empty and each pack then fails its
  // price check.
  const StorePricesRecord billing =
      json::FromJsonStr<StorePricesRecord>(BillingDataJson()).value_or(StorePricesRecord{});
  std::set<int32_t> prices;
  for (const StorePriceRow& price : billing.Prices) prices.insert(price.Id);
  ASSERT_TRUE(OfferRows()->Payments);
  std::vector<std::pair<int32_t, int32_t>> packs;
  std::vector<std::pair<int32_t, int32_t>> billed;
  for (const RawJson& row : *OfferRows()->Payments) {
    const PackRow pack = json::FromJsonStr<PackRow>(row.Text).value_or(PackRow{});
    EXPECT_TRUE(prices.count(pack.PriceId)) << pack.PriceId;
    packs.emplace_back(pack.Crystals, pack.Bonus);
  }
  // Both lists keep the order of their rows, so the comparison below fails on a different order as
  // well as on different amounts.
  for (const PackRow& pack : billing.Packs) billed.emplace_back(pack.Crystals, pack.Bonus);
  EXPECT_EQ(packs, billed);
  // Stops the test here on a wrong count, since the lines below index up to packs[4].
  ASSERT_EQ(packs.size(), 5U);
  // The two first packs keep their values.
  EXPECT_EQ(packs[0], std::make_pair(100, 10));
  EXPECT_EQ(packs[1], std::make_pair(550, 50));
  EXPECT_EQ(packs[2].first, 1200);
  EXPECT_EQ(packs[3].first, 2500);
  EXPECT_EQ(packs[4].first, 6500);
  for (const OfferTypeRow& type : OfferRows()->All) {
    for (const OfferPriceInfoRecord& price :
         type.PriceInfos.value_or(std::vector<OfferPriceInfoRecord>{})) {
      // Prices without a store price id have nothing to look up in the billing and are passed
      // over.
      if (price.Price && price.Price->PriceId) {
        EXPECT_TRUE(prices.count(*price.Price->PriceId)) << OfferTypeName(type.Id);
      }
    }
  }
}

}  // namespace
}  // namespace local_server
