// The bank's tab buttons over a signed-in player: the tab's name and id as the
// click sees them, the discount mark of Best only, and the storage and hospital badges
// following their parts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/bank_tab_button_view_model.h"
#include "game/view_models/modules/bank/bank_tab_extensions.h"
#include "json/json_main.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

// Offer types by placement: 12 featured in Best/Bestsellers line 0; 13 (20 % off) and 14 regular
// in Best/Bestsellers line 1; 15 featured in Best/Craft line 0; 16 (20 % off) featured in
// Equipment/EquipArmor line 0; 17 featured in Supplies/General line 0 only.
std::string TabsStatics() {
  // The second and third arguments are the numbers of the tab and the sub-tab, and the last is the
  // discount: 16 with 1, 2 and true is the discounted offer in Equipment/EquipArmor. The pieces
  // carry no commas of their own, so each one but the last is followed by one here.
  return R"({"d":{"i":[{"i":1,"n":{"c":"good 1"},"r":{"r":{"g":1}}}]},"t":{"i":[)" +
         test::PlacedOfferTypeJson(12, 0, 0, 0, 0, false) + "," +
         test::PlacedOfferTypeJson(13, 0, 0, 1, 1, true) + "," +
         test::PlacedOfferTypeJson(14, 0, 0, 1, 1, false) + "," +
         test::PlacedOfferTypeJson(15, 0, 6, 0, 0, false) + "," +
         test::PlacedOfferTypeJson(16, 1, 2, 0, 0, true) + "," +
         test::PlacedOfferTypeJson(17, 2, 3, 0, 0, false) + "]}}";
}

// Holds one tab button at a time over a player with six placed offers, a storage and one stolen
// entry. ShowButton builds the button, its clicks gather in `clicked`, and the tests read the
// badge and the discount mark after a Frame or change the player's data and read them again.
class BankTabsTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The offer types must be known before the player signs in, because an offer's tab and
    // discount come from its type and not from the player's data.
    statics->Set(test::ReadStaticData(TabsStatics()));
    auto data = std::make_shared<UserGameData>();
    data->OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(
        R"({"o":[{"i":12},{"i":13},{"i":14},{"i":15},{"i":16},{"i":17}]})");
    // Two purchased offers (one a premium status), three goods and one chest.
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"b":[{"i":1,"t":1,"c":3},{"i":2,"t":1,"c":1},{"i":3,"t":1,"c":7}],)"
        R"("o":[{"i":1,"t":59},{"i":2,"t":12}],"c":[{"i":1,"t":1}]})");
    // One entry of 40 units, so that counting entries and counting units give different badges.
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(
        R"({"l":{"n":2,"i":[{"i":1,"t":5,"c":40}]}})");
    // Does not own the data; DropOffer and the badge tests edit the signed-in player through it.
    player = data.get();
    SignIn(data);
    Frame();
  }
  void TearDown() override {
    // The button's callback points back at this fixture, so the button is released before the base
    // is taken down.
    button.reset();
    GameplayViewModelTestApp::TearDown();
  }

  // A new enabled button of `tab` with the player's sub-tabs; `clicked` records each click's id.
  void ShowButton(BankTab tab, bool select = false) {
    // Replaces the button of an earlier call. The click list is left as it is, so a test that
    // expects an exact list clears it first.
    button = std::make_shared<BankTabButtonViewModel>();
    button->Enable();
    // The callback reads the id at the moment of the click, so the record shows which tab the
    // button stood for just then.
    button->Set(
        {tab, SubTabs(tab),
         [this](const std::shared_ptr<core::ISelectable>& b) { clicked.push_back(b->Id()); },
         select});
    Frame();
  }
  // The sub-tabs are returned by value, so the read guard can end with this method and is not held
  // while the button is set up.
  std::vector<BankSubTab> SubTabs(BankTab tab) {
    auto guard = Read();
    return guard.Model()->User().Offers()->GetSubTabs(tab);
  }
  core::Guard<IGameplayModelReadonly> Read() {
    // The cast chooses the read-only side of the model service, which gives tests a guard they
    // cannot edit through.
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  // Removes the player's offer of the type; the offers' change event at the next frame.
  void DropOffer(int32_t type) {
    // The removal and its change event belong to one edit; the Frame after it delivers the event
    // to the button.
    Edit([this, type](CompositeModel& model) {
      auto& offers = *player->OffersData->Offers;
      // Removes all offers of the type. With no match the list stays as it was, and the event is
      // still queued.
      std::erase_if(offers,
                    [type](const auto& o) { return static_cast<int32_t>(o->TypeId) == type; });
      model.User().Offers()->OnChanged.Enqueue();
    });
    Frame();
  }

  // Must stay declared above _staticSlot: members are initialised in the order of declaration, and
  // the slot takes this pointer.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  UserGameData* player = nullptr;
  std::shared_ptr<BankTabButtonViewModel> button;
  std::vector<int32_t> clicked;

 private:
  core::test::ScopedService<IStaticDataService> _staticSlot{statics};
};

// These checks depend on the enum value alone, so they run without an application or a player.
TEST(BankTabExtensionsTest, TabsBelowStorageSellOffersAndCrystalsIsThePacksSubTab) {
  EXPECT_TRUE(BankTabExtensions::IsOfferTab(BankTab::Best));
  EXPECT_TRUE(BankTabExtensions::IsOfferTab(BankTab::Crystals));
  EXPECT_FALSE(BankTabExtensions::IsOfferTab(BankTab::Storage));
  EXPECT_FALSE(BankTabExtensions::IsOfferTab(BankTab::Hospital));
  EXPECT_TRUE(BankTabExtensions::IsStorageTab(BankTab::Storage));
  EXPECT_TRUE(BankTabExtensions::IsHospitalTab(BankTab::Hospital));
  EXPECT_TRUE(BankTabExtensions::IsDefaultPaymentSubTab(BankSubTab::Crystals));
  EXPECT_FALSE(BankTabExtensions::IsDefaultPaymentSubTab(BankSubTab::SoftCurrency));
}

// Offer 17 gives Supplies a sub-tab, while no offer type in the static data is placed in Special.
// One guard covers both questions, so they see the same model.
TEST_F(BankTabsTest, ATabHasSubTabsOnlyWhenThePlayersOffersPlaceOne) {
  auto guard = Read();
  EXPECT_TRUE(BankTabExtensions::IsTabHasSubTabs(BankTab::Supplies, guard));
  EXPECT_FALSE(BankTabExtensions::IsTabHasSubTabs(BankTab::Special, guard));
}

TEST_F(BankTabsTest, AButtonShowsItsTabByLowerCaseNameAndTheClickSeesTheNewTab) {
  // Blueprints and Crystals have no offers in this data, and their buttons show name and index all
  // the same.
  const std::vector<std::pair<BankTab, std::string>> cases = {
      {BankTab::Best, "best"},
      {BankTab::Supplies, "supplies"},
      {BankTab::Blueprints, "blueprints"},
      {BankTab::Crystals, "crystals"},
      {BankTab::Storage, "storage"},
      {BankTab::Hospital, "hospital"},
  };
  for (const auto& [tab, name] : cases) {
    SCOPED_TRACE(name);
    // Each pass expects exactly one click, so the one from the pass before has to go.
    clicked.clear();
    // No press follows: asking for the selection in Set is enough to bring the click.
    ShowButton(tab, /*select=*/true);
    EXPECT_EQ(button->TabName.Value(), "[l10n:bank-form/tab-button?tab=" + name + "#label]");
    EXPECT_EQ(button->TabIndex.Value(), static_cast<int32_t>(tab));
    // The callback of a fresh button already sees the asked tab, not Best.
    EXPECT_EQ(clicked, std::vector<int32_t>{static_cast<int32_t>(tab)});
  }
  ShowButton(BankTab::Supplies);
  EXPECT_TRUE(clicked.empty() || clicked.size() == 1);
  // The last pass left Hospital's click in the list, and setting Supplies without selection must
  // add none. The press is therefore measured against a baseline, from 1 to 2.
  const size_t before = clicked.size();
  button->Select();
  EXPECT_EQ(clicked.size(), before + 1);
  EXPECT_EQ(clicked.back(), static_cast<int32_t>(BankTab::Supplies));
}

// With a null callback neither the selection asked for in Set nor a later press takes effect, and
// the button stays unselected.
TEST_F(BankTabsTest, AButtonWithoutACallbackIgnoresItsPress) {
  button = std::make_shared<BankTabButtonViewModel>();
  button->Enable();
  button->Set({BankTab::Best, {}, nullptr, true});
  button->Select();
  EXPECT_FALSE(button->Selected());
}

TEST_F(BankTabsTest, OnlyBestShowsTheDiscountMarkAndItFollowsTheOffers) {
  // Equipment holds a discounted offer, so the missing mark comes from the tab and not from a lack
  // of discounts. Its item badge stays at 0 although the tab has an offer.
  ShowButton(BankTab::Equipment);
  EXPECT_FALSE(button->HasDiscountOffers.Value());  // offer 16 is discounted there
  EXPECT_EQ(button->ItemCount.Value(), 0);

  ShowButton(BankTab::Best);
  EXPECT_TRUE(button->HasDiscountOffers.Value());  // offer 13 on line 1 of Bestsellers
  // 13 is the one discounted offer in Best; 12, 14 and 15 remain at full price. The button already
  // on screen must drop its mark without being set again.
  DropOffer(13);
  EXPECT_FALSE(button->HasDiscountOffers.Value());
}

// Goods count by row and not by amount: the amounts 3, 1 and 7 add 3 to the badge, not 11.
TEST_F(BankTabsTest, TheStorageBadgeCountsWhatWaitsButPremiumStatusesAndFollowsTheStorage) {
  ShowButton(BankTab::Storage);
  EXPECT_EQ(button->ItemCount.Value(), 5);  // 1 purchased offer + 3 goods + 1 chest
  EXPECT_FALSE(button->HasDiscountOffers.Value());

  // Empties one of the three parts, so the badge goes from 5 to 4 on the same button.
  Edit([this](CompositeModel& model) {
    player->BankStorageData->Chests->clear();
    model.User().BankStorage()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(button->ItemCount.Value(), 4);
}

// The badge tells how many entries wait, so the 40 units of the single entry count as 1.
TEST_F(BankTabsTest, TheHospitalBadgeCountsStolenEntriesNotUnits) {
  ShowButton(BankTab::Hospital);
  EXPECT_EQ(button->ItemCount.Value(), 1);  // one entry of 40
}

}  // namespace
}  // namespace game
