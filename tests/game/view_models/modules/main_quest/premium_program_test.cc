// The premium tab's three cards over the premiums the player holds (held, buyable, upgradable,
// price and countdown), the effects they list, and the roads of their buttons: the effects popup,
// the upgrade popup of the ultra card over the 30-day premium, and a purchase without a price; a
// premium whose type names no status reward shows its card without effects and warns once.

#include "game/view_models/modules/main_quest/premium_program_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/main_quest/navigation/premium_popup_navigations.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

constexpr int64_t kPremiumEndMs = 1767225600000 + 86400000;  // a day after the fixture's clock

// 58 (7 days) at store price 1 with an upgrade to 59 at price 1; 59 (30 days) at price 7, which
// the store lacks, with an upgrade to 60 at price 1; 60 (ultra) at price 1. The 30-day premium
// gives experience, repairs, visibility and one more effect.
constexpr std::string_view kPremiumStatics =
    R"({"t":{"i":[)"
    R"({"i":58,"r":{"s":{"e":[{"i":1,"p":0.05}]}},"p":[{"p":{"p":1}}],"u":[{"n":59,"p":{"p":{"p":1}}}]},)"
    R"({"i":59,"r":{"s":{"e":[{"i":1,"p":0.1},{"i":3,"p":0.05},{"i":5,"p":0.2},{"i":7,"p":0.15}]}},)"
    R"("p":[{"p":{"p":7}}],"u":[{"n":60,"p":{"p":{"p":1}}}]},)"
    R"({"i":60,"r":{"s":{"e":[]}},"p":[{"p":{"p":1}}]}]}})";

// Opens the premium tab over a player who holds at most one premium and reads its three cards
// directly. Statics, store prices and texts are set before the tab exists, and a test that wants
// other statics replaces them before calling Open. The cards open popups through requests, which
// the tests take from the top of the popup stack and close again before looking for the next one.
class PremiumProgramTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    store.emplace();
    statics->Set(test::ReadStaticData(kPremiumStatics));
    // Texts with a placeholder make the numbers visible: four effects with three of them shown
    // read as "+1 more" and "All 4".
    localization->texts[std::string(PremiumProgramViewModel::SeeMoreEffectsKey)] = "+{0} more";
    localization->texts[std::string(PremiumProgramViewModel::SeeAllEffectsKey)] = "All {0}";
  }
  // The null check covers tests that drop the tab themselves, as the loop over the held premiums
  // does on each pass.
  void TearDown() override {
    if (tab) tab->Disable();
    tab.reset();
    store.reset();
    SocialScreensFixture::TearDown();
  }

  // The player holding a purchased offer of `held` (none for 0), then the tab open.
  void Open(int32_t held) {
    auto data = std::make_shared<UserGameData>();
    // Open(58) yields {"i":1,"t":58,"u":1767312000000}, while Open(0) leaves the list of offers
    // empty.
    const std::string offers = held == 0 ? ""
                                         : R"({"i":1,"t":)" + std::to_string(held) + R"(,"u":)" +
                                               std::to_string(kPremiumEndMs) + "}";
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[],"o":[)" + offers + "]}");
    // The player is signed in and connected before the tab is made, so the cards find the held
    // premium as soon as they are enabled.
    SignIn(data);
    ConnectCluster();
    Frame();
    tab = std::make_shared<PremiumProgramTabViewModel>();
    tab->Enable();
    Frame();
    Frame();
  }

  std::optional<test::LoadedStore> store;
  // The only lasting reference the tests keep to the tab; resetting it is how one test makes the
  // cards disappear under an open popup.
  std::shared_ptr<PremiumProgramTabViewModel> tab;

 private:
  core::test::ScopedService<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

TEST_F(PremiumProgramTest, TheCardsFollowThePremiumHeld) {
  // What one card is expected to show. An empty price also stands for a card that has no price
  // value at all.
  struct Card {
    bool active, canBeBought, canUpgrade;
    std::string price;
    bool countdown;
  };
  struct Case {
    const char* name;
    int32_t held;
    Card weekly, monthly, ultra;
  };
  // Price 7 is not in the store, so the 30-day card has no price of its own; over the 7-day
  // premium it shows 1,99 € because the upgrade from 58 costs price 1. A card at or below the held
  // premium cannot be bought, and its countdown runs. The 30-day card over the 7-day premium is
  // the special one: not buyable, yet upgradable, and also counting down. The ultra card stays
  // buyable until it is held, and over type 59 it is upgradable too.
  const std::vector<Case> cases = {
      {"none held",
       0,
       {false, true, false, "1,99 €", false},
       {false, true, false, "", false},
       {false, true, false, "1,99 €", false}},
      {"the 7-day premium held, with an upgrade to the 30-day one",
       58,
       {true, false, false, "1,99 €", true},
       {false, false, true, "1,99 €", true},
       {false, true, false, "1,99 €", false}},
      {"the 30-day premium held, with an upgrade to the ultra one",
       59,
       {false, false, false, "1,99 €", true},
       {true, false, false, "", true},
       {false, true, true, "1,99 €", false}},
      {"the ultra premium held",
       60,
       {false, false, false, "1,99 €", true},
       {false, false, false, "", true},
       {true, false, false, "1,99 €", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.held);
    // The same five checks serve the three cards; the traces set around each call name the card in
    // a failure.
    const auto check = [](const PremiumProgramViewModel& card, const Card& e) {
      EXPECT_EQ(card.Active.Value(), e.active);
      EXPECT_EQ(card.CanBeBought.Value(), e.canBeBought);
      EXPECT_EQ(card.CanUpgrade.Value(), e.canUpgrade);
      EXPECT_EQ(card.Price.Value().value_or(""), e.price);
      EXPECT_EQ(card.CountdownToAvailability->IsEnabled.Value(), e.countdown);
    };
    {
      SCOPED_TRACE("7-day card");
      check(*tab->WeeklyStandardPremium, c.weekly);
    }
    {
      SCOPED_TRACE("30-day card");
      check(*tab->MonthlyStandardPremium, c.monthly);
    }
    {
      SCOPED_TRACE("ultra card");
      check(*tab->UltraPremium, c.ultra);
    }
    // Each pass builds a new tab over a new player, so the old one is disabled before Open
    // replaces it.
    tab->Disable();
    tab.reset();
  }
}

TEST_F(PremiumProgramTest, TheUltraCardListsTheMainEffectsOfThe30DayPremium) {
  Open(0);
  const auto& ultra = *tab->UltraPremium;
  ASSERT_EQ(ultra.MainEffects.Count(), 3);
  // Type 59 lists the effects 1, 3, 5 and 7. The card picks 1, 5 and 7 and leaves 3 to the text,
  // hence 4 - 3 = 1 more.
  EXPECT_EQ(ultra.MainEffects.At(0)->Id.Value(), 1);
  EXPECT_EQ(ultra.MainEffects.At(1)->Id.Value(), 5);
  EXPECT_EQ(ultra.MainEffects.At(2)->Id.Value(), 7);
  EXPECT_EQ(ultra.MoreEffectsDescription.Value(), "+1 more");
  EXPECT_EQ(ultra.AllEffectsDescription.Value(), "All 4");
  // The 7-day type has a single effect, so the list is shorter than three and is not padded.
  EXPECT_EQ(tab->WeeklyStandardPremium->MainEffects.Count(), 1);
}

TEST_F(PremiumProgramTest, TheButtonsOpenTheirPopupsAndAPurchaseWithoutAPriceSendsNothing) {
  Open(59);
  // With the 30-day premium held the click does not buy at once; it opens the upgrade popup, which
  // carries both offers.
  tab->UltraPremium->BuyClicked();
  Frame();
  auto upgrade = TopPopup<PremiumUpgradePopupNavigation>();
  ASSERT_NE(upgrade, nullptr) << "the ultra card over the 30-day premium upgrades through it";
  EXPECT_EQ(upgrade->Current, OfferTypeId::Premium30D);
  EXPECT_EQ(upgrade->Next, OfferTypeId::Ultra30D);
  // Closed with a frame in between, so the next TopPopup finds the effects popup and not this one.
  upgrade->Close();
  Frame();

  tab->UltraPremium->ShowAllEffects();
  Frame();
  auto effects = TopPopup<PremiumEffectsPopupNavigation>();
  ASSERT_NE(effects, nullptr);
  // The ultra card names the 30-day offer here, matching the main effects it borrows from it.
  EXPECT_EQ(effects->EffectsOfferId, OfferTypeId::Premium30D);
  EXPECT_FALSE(effects->PurchasedOfferId) << "a card of the tab only shows its effects";
  effects->Close();
  Frame();

  // The 30-day card's own price is not in the store.
  tab->MonthlyStandardPremium->Purchase();
  Frame();
  // The 30-day premium is already held, so no upgrade price stands in for the missing price 7, and
  // the purchase stops before blocking the UI.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  EXPECT_TRUE(blockUi->Calls().empty());
}

TEST_F(PremiumProgramTest, AnUpgradeWhoseCardIsGoneBuysNothing) {
  Open(59);
  tab->UltraPremium->BuyClicked();
  Frame();
  auto upgrade = TopPopup<PremiumUpgradePopupNavigation>();
  ASSERT_NE(upgrade, nullptr);
  // The request outlives the card that made it. Its handler is then called directly, as a late
  // press on the popup would do, and has to notice that the card no longer exists.
  tab->Disable();
  tab.reset();
  upgrade->UpgradeHandler();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "The premium card of the upgrade is gone; nothing is bought."));
  EXPECT_TRUE(blockUi->Calls().empty());
  // The handler was called without the popup's view model, so the test closes the request by hand.
  upgrade->Close();
  Frame();
}

TEST_F(PremiumProgramTest, APremiumWithoutAStatusRewardShowsItsCardWithoutEffectsAndWarnsOnce) {
  // The 7-day premium's type names no reward; the others are as the store sells them.
  statics->Set(test::ReadStaticData(
      R"({"t":{"i":[)"
      R"({"i":58,"p":[{"p":{"p":1}}],"u":[{"n":59,"p":{"p":{"p":1}}}]},)"
      R"({"i":59,"r":{"s":{"e":[{"i":1,"p":0.1},{"i":5,"p":0.05}]}},"p":[{"p":{"p":1}}]},)"
      R"({"i":60,"r":{"s":{"e":[]}},"p":[{"p":{"p":1}}]}]}})"));
  // The statics were swapped after SetUp but before this call, so the cards are built from the new
  // rows.
  Open(0);
  const auto& weekly = *tab->WeeklyStandardPremium;
  EXPECT_EQ(weekly.MainEffects.Count(), 0);
  EXPECT_EQ(weekly.MoreEffectsDescription.Value(), "+0 more");
  EXPECT_EQ(weekly.AllEffectsDescription.Value(), "All 0");
  EXPECT_FALSE(weekly.Price.Value().value_or("").empty()) << "the card keeps its store price";
  EXPECT_TRUE(weekly.CanBeBought.Value());
  EXPECT_EQ(tab->MonthlyStandardPremium->MainEffects.Count(), 2) << "the other cards fill";
  // Type 59 now lists only the effects 1 and 5; the ultra card borrows from it and shows two as
  // well.
  EXPECT_EQ(tab->UltraPremium->MainEffects.Count(), 2);
  size_t warnings = 0;
  for (const auto& log : logs.Logs()) {
    // Filtered by level and text, so other log lines do not disturb the count. Type 60 has a
    // status reward with an empty list and must not warn; only type 58 may.
    if (log.Level == logging::LoggingLevel::Warn &&
        log.Message.find("has no status reward") != std::string::npos) {
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1U);
}

}  // namespace
}  // namespace game
