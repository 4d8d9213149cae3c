// The offer card and the offer popup's offer over one offer of the player: the card's layouts by
// template and reward count, the price options by purchases left, the popup rows of each reward
// kind with their scroll flag, the retention days and the popups a card opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/view_models/modules/bank/detailed_offer_view_model.h"
#include "game/view_models/modules/bank/template_offer_view_model.h"
#include "json/json_main.h"
#include "support/payments_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Goods 1 .. 120 are soft-currency amounts named "good N"; good -1 is the soft currency itself.
std::string OfferGoodsJson() {
  // The list starts with good -1 and no comma, so each good added below can begin with one. It has
  // no brackets of its own because SetOffer places it inside an array.
  std::string goods = R"({"i":-1,"n":{"c":"coins"},"r":{"r":{"t":1}}})";
  for (int32_t id = 1; id <= 120; ++id) {
    // Doubled braces come out as single ones and {0} is used twice, so id 7 gives
    // ,{"i":7,"n":{"c":"good 7"},"r":{"r":{"g":1}}}.
    goods += base::Format(R"(,{{"i":{0},"n":{{"c":"good {0}"}},"r":{{"r":{{"g":1}}}}}})", id);
  }
  return goods;
}

// A prize of goods 1 .. count, one each.
std::string OfferPrizeJson(int32_t count) {
  std::string items;
  for (int32_t id = 1; id <= count; ++id) {
    // Keys are good ids and values are counts: a count of 2 ends as {"i":{"1":1,"2":1}}. A comma
    // before the first key would make the JSON invalid.
    items += base::Format(R"({0}"{1}":1)", id == 1 ? "" : ",", id);
  }
  return "{\"i\":{" + items + "}}";
}

// A gacha pool of goods 1 .. count.
std::string OfferPoolJson(int32_t count) {
  std::string items;
  for (int32_t id = 1; id <= count; ++id) {
    // Unlike a prize, a pool is an array of objects: a count of 2 ends as
    // {"i":[{"i":1,"c":1},{"i":2,"c":1}],"c":1}.
    items += base::Format(R"({0}{{"i":{1},"c":1}})", id == 1 ? "" : ",", id);
  }
  return "{\"i\":[" + items + "],\"c\":1}";
}

// Holds one offer as the player's whole offer list. SetOffer replaces both the static data and
// that offer, and Fill then shows the current offer to a view, so a test that changes the offer
// calls Fill again.
class OfferViewModelsTest : public test::WithPopupServices<test::PaymentsFixture> {
 protected:
  OfferViewModelsTest() {
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":10}})");
    localization->texts[TemplateOfferViewModel::ItemKey] = "{0} x{1}";
    localization->texts[RetentionDayViewModel::DayNameLocalizationKey] = "Day {0}";
    SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(1) + "}}}}", 3);
  }
  // Releases the card and then the popup's offer while the base fixture is still whole. Left to
  // the language, the members would go in reverse order of declaration.
  ~OfferViewModelsTest() override {
    card.reset();
    detailed.reset();
  }

  // Offer 12 of the player with `left` purchases left (none: unlimited), its static type the
  // fields of `type` (reward kind "t" and reward "r"), placed in Best with `placement`.
  void SetOffer(const std::string& type, std::optional<int32_t> left,
                const std::string& placement = R"({"t":0,"s":0,"l":0,"i":1})",
                const std::string& prices = R"([{"p":{"r":{"g":5}},"c":1}])") {
    // Cuts the last character of `type`, its closing brace, to append more fields: {"t":0,"r":{}}
    // becomes {"t":0,"r":{},"i":12 and so on. The text must therefore end exactly in that brace,
    // and `placement` may hold several objects parted by commas.
    std::string offerType = type.substr(0, type.size() - 1) +
                            R"(,"i":12,"v":{"n":{"c":"Pack"},"d":{"c":"All you need"},"t":[)" +
                            placement + R"(]},"p":)" + prices + "}";
    // Replaces the static data as a whole, leaving the goods and this single offer type.
    statics()->Set(test::ReadStaticData(R"({"d":{"i":[)" + OfferGoodsJson() + R"(]},"t":{"i":[)" +
                                        offerType + "]}}"));
    auto offers = std::make_shared<UserOffersData>();
    offer = std::make_shared<Offer>();
    // Must equal the "i":12 written into the static type above, which is how the offer finds its
    // type.
    offer->TypeId = static_cast<OfferTypeId>(12);
    offer->PurchasesLeft = left;
    offers->Offers = std::vector<std::shared_ptr<Offer>>{offer};
    data->OffersData = offers;
  }
  static std::shared_ptr<StaticDataService> statics() {
    // The interface is cast to the concrete service because the tests need its Set. If another
    // implementation were registered, the cast would give null.
    return std::dynamic_pointer_cast<StaticDataService>(
        core::PullRequired<IStaticDataService>().Get());
  }
  void Fill(OfferViewModelBase& view) {
    // The cast picks the read-only guard service among the bases of the models object. The guard
    // stays alive through Set, as the reference to the offer is made from it.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // The tab is fixed to Best, so a placement counts here when its "t" is 0; tests use "t":2 for
    // an offer placed elsewhere.
    view.Set(guard, {core::ModelRef<Offer>(guard, offer), nullptr, BankTab::Best,
                     PurchaseReason::BankClicked(BankButtonClickFrom::Location)});
  }
  static std::vector<std::string> Names(const core::Collection<BankItemViewModel>& rows) {
    std::vector<std::string> names;
    // A row without a name becomes "(none)", so it shows up as a readable mismatch in the
    // comparison.
    for (const auto& row : rows) names.push_back(row->Name.Value().value_or("(none)"));
    return names;
  }

  std::shared_ptr<Offer> offer;
  std::shared_ptr<TemplateOfferViewModel> card = std::make_shared<TemplateOfferViewModel>();
  std::shared_ptr<DetailedOfferViewModel> detailed = std::make_shared<DetailedOfferViewModel>();
};

// One card to lay out. For each case `shown` plus `hidden` equals `rewards`.
struct OfferCardLayoutCase {
  const char* name;
  int32_t templateId;
  int32_t rewards;
  size_t shown;
  int32_t hidden;
  FeaturedLayoutType layout;
};

// The cases sit on both sides of each template's limit. A regular card shows 3 rewards in full,
// but 4 leave 2 rows and 2 hidden; a featured card shows 12 in full, but 13 leave 11 rows and 2
// hidden. Overflowing thus costs one row more than the excess.
TEST_F(OfferViewModelsTest, ACardShowsTheRowsItsTemplateHoldsAndCountsTheRest) {
  const std::vector<OfferCardLayoutCase> cases = {
      {"regular of 4", 1, 4, 2, 2, FeaturedLayoutType::Default},
      {"regular of 3", 1, 3, 3, 0, FeaturedLayoutType::Default},
      {"featured of 13", 0, 13, 11, 2, FeaturedLayoutType::Default},
      {"featured of 12", 0, 12, 12, 0, FeaturedLayoutType::Default},
      {"featured of 6", 0, 6, 6, 0, FeaturedLayoutType::BigItems},
      {"featured of 1", 0, 1, 1, 0, FeaturedLayoutType::SingleItem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A card can keep the rows of its previous offer, so each case starts with a new one.
    card = std::make_shared<TemplateOfferViewModel>();
    SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(c.rewards) + "}}}}", std::nullopt,
             base::Format(R"({{"t":0,"s":0,"l":0,"i":{0}}})", c.templateId));
    Fill(*card);
    EXPECT_EQ(card->Items.Count(), static_cast<int32_t>(c.shown));
    EXPECT_EQ(card->HiddenItemsCount.Value(), c.hidden);
    EXPECT_EQ(card->FeaturedLayoutTypeId.Value(), static_cast<int32_t>(c.layout));
    // Among these cases the layout has a name just for the featured card with a single reward.
    EXPECT_EQ(card->FeaturedLayoutName.Value().has_value(), c.templateId == 0 && c.rewards == 1);
    // Goods 1 and up do not make a soft currency card; that takes good -1, as a later test shows.
    EXPECT_FALSE(card->IsSoftCurrency.Value());
  }
}

TEST_F(OfferViewModelsTest, ACardTakesTheBannerAndTemplateOfItsOwnTabOnly) {
  // The placement of the other tab comes first, so taking the first entry would give the banner
  // "other" and the featured template, which shows all 4 rows.
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(4) + "}}}}", std::nullopt,
           R"({"t":2,"s":3,"l":0,"i":0,"b":"other"},{"t":0,"s":0,"l":1,"i":1,"b":"best"})");
  Fill(*card);
  EXPECT_EQ(card->Banner.Value(), "best");
  EXPECT_EQ(card->Items.Count(), 2);  // Regular in Best, not Featured as in Supplies
  // The static text is plain Pack; the brackets are added on its way to the view.
  EXPECT_EQ(card->Name.Value(), "[Pack]");
  EXPECT_EQ(card->AdditionalDescription.Value(), "[All you need]");
}

// One card is filled twice. The second offer has no placement in Best, so no template is found and
// the row layout is skipped, leaving the rows built by the first fill.
TEST_F(OfferViewModelsTest, ACardWithoutAPlacementInItsTabKeepsItsRows) {
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(2) + "}}}}", std::nullopt);
  Fill(*card);
  ASSERT_EQ(card->Items.Count(), 2);
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(5) + "}}}}", std::nullopt,
           R"({"t":2,"s":3,"l":0,"i":1})");
  Fill(*card);
  EXPECT_EQ(card->Items.Count(), 2);
}

// A missing template is logged once and does not stop Set: name and price are still filled in. The
// card is new, so it has no earlier rows to keep.
TEST_F(OfferViewModelsTest, ACardWithoutATemplateLogsItAndShowsTheRestOfTheOffer) {
  // The offer is placed in Supplies only: a Best card has no template to lay its rows out by.
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(3) + "}}}}", std::nullopt,
           R"({"t":2,"s":3,"l":0,"i":1})");
  Fill(*card);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "TemplateId can't be null for TemplateOfferViewModel"));
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1U);
  EXPECT_EQ(card->Items.Count(), 0);
  EXPECT_EQ(card->HiddenItemsCount.Value(), 0);
  EXPECT_EQ(card->Name.Value(), "[Pack]");
  EXPECT_TRUE(card->Price->IsResourcesPrice.Value()) << "the price is set all the same";
}

TEST_F(OfferViewModelsTest, ASmallCardShowsNoRowsAndNamesItsOneGoodInTheDescription) {
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":{"i":{"7":3}}}}}})", std::nullopt,
           R"({"t":0,"s":0,"l":0,"i":2})");
  Fill(*card);
  EXPECT_EQ(card->Items.Count(), 0);
  // The text comes from the "{0} x{1}" set in the constructor, with the good's name and its count
  // of 3.
  EXPECT_EQ(card->Description.Value(), "[good 7] x3");
}

TEST_F(OfferViewModelsTest, ASoftCurrencyCardSumsItsCoinsAndAnEmptyRewardQualifiesForBoth) {
  // The coins are split over the primary prize (300) and the secondary one (200), so the expected
  // 500 proves that both are summed.
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":{"i":{"-1":300}},"s":{"i":{"-1":200}}}}}})", std::nullopt);
  Fill(*card);
  EXPECT_TRUE(card->IsSoftCurrency.Value());
  EXPECT_EQ(card->SoftCurrencyCount.Value(), 500);

  // With no rewards there is nothing that fails either check, so both flags are true while the sum
  // is 0.
  SetOffer(R"({"t":0,"r":{}})", std::nullopt);
  Fill(*card);
  EXPECT_TRUE(card->IsSoftCurrency.Value());
  EXPECT_TRUE(card->IsAllBlueprints.Value());
  EXPECT_EQ(card->SoftCurrencyCount.Value(), 0);
}

TEST_F(OfferViewModelsTest, ThePopupShowsTheOptionsThePurchasesLeftAllowInCountOrder) {
  // The options are stored in the order 1, 3, 2, so a popup that kept the stored order would fail.
  // The one with a discount is the option for 2 purchases.
  const std::string prices = R"([{"p":{"r":{"g":5}},"c":1},{"p":{"r":{"g":15}},"c":3},)"
                             R"({"p":{"r":{"g":9}},"o":{"r":{"g":10}},"d":10,"c":2}])";
  struct Case {
    std::optional<int32_t> left;
    std::vector<int32_t> counts;
  };
  // With 2 purchases left the option for 3 drops out, unlimited purchases keep all three, and 0
  // left keeps none.
  for (const Case& c : std::vector<Case>{{2, {1, 2}}, {std::nullopt, {1, 2, 3}}, {0, {}}}) {
    SCOPED_TRACE(c.left.value_or(-1));
    detailed = std::make_shared<DetailedOfferViewModel>();
    SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(1) + "}}}}", c.left,
             R"({"t":0,"s":0,"l":0,"i":1})", prices);
    Fill(*detailed);
    std::vector<int32_t> counts;
    for (const auto& price : detailed->Prices) counts.push_back(price->PurchaseCount.Value());
    EXPECT_EQ(counts, c.counts);
    // Unlimited purchases are shown as -1, which keeps them apart from 0, meaning none left.
    EXPECT_EQ(detailed->PurchasesLeft.Value(), c.left.value_or(-1));
    EXPECT_EQ(detailed->Discount.Value(), "");  // the first option has none
  }
}

TEST_F(OfferViewModelsTest, ThePopupScrollsOnlyBetweenTwoAndAHundredAndTenRows) {
  struct Case {
    int32_t rows;
    bool scroll;
  };
  // Both limits are inclusive: 2 and 110 rows scroll, 1 and 111 do not. The rows themselves are
  // not cut, so 111 goods still give 111 rows.
  for (const Case& c : std::vector<Case>{{1, false}, {2, true}, {110, true}, {111, false}}) {
    SCOPED_TRACE(c.rows);
    detailed = std::make_shared<DetailedOfferViewModel>();
    SetOffer(R"({"t":1,"r":{"g":{"p":)" + OfferPoolJson(c.rows) + "}}}", std::nullopt);
    Fill(*detailed);
    EXPECT_EQ(detailed->Items.Count(), c.rows);
    EXPECT_EQ(detailed->ShowItemsScroll.Value(), c.scroll);
    // A lone row is also described in text; with more rows the text is empty, not absent.
    EXPECT_EQ(detailed->SingleItemDescription.Value(), c.rows == 1 ? "[good 1] 1" : "");
  }
}

TEST_F(OfferViewModelsTest, ARetentionPopupShowsItsDaysAndNoRows) {
  SetOffer(R"({"t":2,"r":{"r":{"d":{"1":{"d":1,"p":{"p":{"p":)" + OfferPrizeJson(2) +
               R"(}}},"2":{"d":2,"p":{"p":{"p":)" + OfferPrizeJson(1) + "}}}}}}}",
           std::nullopt);
  Fill(*detailed);
  // The goods of a retention offer are listed under their days, so the popup's own row list stays
  // empty.
  EXPECT_EQ(detailed->Items.Count(), 0);
  EXPECT_FALSE(detailed->ShowItemsScroll.Value());
  ASSERT_EQ(detailed->RetentionDays.Count(), 2);
  EXPECT_EQ(detailed->RetentionDays.At(0)->Name.Value(), "Day 1");
  EXPECT_EQ(detailed->RetentionDays.At(1)->Name.Value(), "Day 2");
  EXPECT_THAT(Names(detailed->RetentionDays.At(0)->Items), ElementsAre("[good 1]", "[good 2]"));

  // The same popup showing a guaranteed offer drops the days.
  SetOffer(R"({"t":0,"r":{"p":{"p":{"p":)" + OfferPrizeJson(1) + "}}}}", std::nullopt);
  // The same view is filled again on purpose, to show that days left from the earlier offer are
  // cleared.
  Fill(*detailed);
  EXPECT_EQ(detailed->RetentionDays.Count(), 0);
  EXPECT_EQ(detailed->Items.Count(), 1);
}

TEST_F(OfferViewModelsTest, ACardOpensThePopupOfItsKindButNotForASmallCardOrAStatusOffer) {
  struct Case {
    int32_t kind;
    int32_t templateId;
    const char* window;  // "" for none
  };
  // Kinds 0 and 3 each have a popup of their own. Template 2 is the small card, which opens
  // nothing even for kind 0, and kind 4 opens nothing even on a regular card.
  for (const Case& c : std::vector<Case>{{0, 1, "GuaranteedOfferPopup"},
                                         {3, 0, "SingleGachaOfferPopup"},
                                         {0, 2, ""},
                                         {4, 1, ""}}) {
    SCOPED_TRACE(c.window);
    card = std::make_shared<TemplateOfferViewModel>();
    SetOffer(base::Format(R"({{"t":{0},"r":{{}}}})", c.kind), std::nullopt,
             base::Format(R"({{"t":0,"s":0,"l":0,"i":{0}}})", c.templateId));
    Fill(*card);
    card->ShowOfferPopup();
    // Opening is queued work, so the queue is drained before the current popup is read.
    Drain();
    const auto top = popups->Current();
    EXPECT_EQ(top ? top->Name() : std::string(), c.window);
    // A popup left open would still be current in the next case, and the cases that expect none
    // would fail.
    if (top) top->Navigation()->Close();
    Drain();
  }
}

}  // namespace
}  // namespace game
