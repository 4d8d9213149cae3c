// The bank form over a signed-in player: the tab strip the settings allow, the opening at the
// asked tab and sub-tab (its sub-tabs built and its screen logged once), the Crystals sub-tab's
// place, the stub text, every sub-tab's discount mark, the lines and packs, the storage hint and
// its one visit, and the close that leaves an open popup first.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "json/json_main.h"
#include "plugins/payments/payments_plugin.h"
#include "support/recording_firebase_service.h"
#include "support/recording_payments_plugin.h"
#include "support/recording_restart_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Best: Bestsellers (12 featured on line 0; 13 with a discount and 14 regular on line 1) and
// Craft (15). Equipment: EquipArmor only (16). Supplies: General (17) and SoftCurrency (18).
// Five crystal packs, their store prices 1 .. 5.
std::string FormStatics() {
  // The two numbers after the offer type are its tab and sub-tab: 15, 0, 6 puts offer 15 in Best
  // at Craft. The next two carry line and layout, 0 and 0 for the featured offer 12, 1 and 1 for
  // the regular 13 and 14, and the trailing true is the discount of 13. The packs are listed out
  // of crystal order (500, 100, 2500, 1200, 6500), so a view that kept this order would fail the
  // sorting test.
  return R"({"d":{"i":[{"i":1,"n":{"c":"good 1"},"r":{"r":{"g":1}}}]},"t":{"i":[)" +
         test::PlacedOfferTypeJson(12, 0, 0, 0, 0) + "," +
         test::PlacedOfferTypeJson(13, 0, 0, 1, 1, true) + "," +
         test::PlacedOfferTypeJson(14, 0, 0, 1, 1) + "," +
         test::PlacedOfferTypeJson(15, 0, 6, 0, 0) + "," +
         test::PlacedOfferTypeJson(16, 1, 2, 0, 0) + "," +
         test::PlacedOfferTypeJson(17, 2, 3, 0, 0) + "," +
         test::PlacedOfferTypeJson(18, 2, 11, 0, 0) +
         R"(],"d":[{"pi":1,"gm":500},{"pi":2,"gm":100},{"pi":3,"gm":2500},{"pi":4,"gm":1200},)"
         R"({"pi":5,"gm":6500}]}})";
}

// Lets a test name its expected sub-tabs while comparing with the raw ids that the buttons carry;
// the order given is the order expected.
std::vector<int32_t> SubTabIdsOf(std::initializer_list<BankSubTab> subTabs) {
  std::vector<int32_t> ids;
  for (const auto s : subTabs) ids.push_back(static_cast<int32_t>(s));
  return ids;
}

// Most tests build the form's view model directly through Open() and read its public state;
// changes to the player go through DropOffer(), changes to the settings through PutTabs().
// Services the form reports to are recording ones, so logged screens and the current form can be
// read back.
class BankFormTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    // The base fixture starts first, because the store and the sign-in below build on what it sets
    // up.
    SocialScreensFixture::SetUp();
    store.emplace();
    statics->Set(test::ReadStaticData(FormStatics()));
    auto data = std::make_shared<UserGameData>();
    // The player holds all seven offers of the statics, so a sub-tab is filled at first by
    // placement alone and loses an offer only through DropOffer().
    data->OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(
        R"({"o":[{"i":12},{"i":13},{"i":14},{"i":15},{"i":16},{"i":17},{"i":18}]})");
    // Three stored goods and no visit yet are what make the items hint show; the hint tests rest
    // on this starting point.
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(
        R"({"b":[{"i":1,"t":1,"c":3},{"i":2,"t":1,"c":1},{"i":3,"t":1,"c":7}]})");
    // The storage's visit is a preliminary action of the player's record.
    data->Random = std::make_shared<StatefulRandom>(77);
    data->PreliminaryData = std::make_shared<UserPreliminaryData>();
    // A borrowed pointer: the shared_ptr goes to SignIn(), and the local one ends with this
    // method, so `player` may be used only while the signed-in model holds the record.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  void TearDown() override {
    // The form is disabled and released while the services it uses still exist, then the form
    // service is shut down, and the base goes last. The check is needed because a test may never
    // open a form.
    if (form) form->Disable();
    form.reset();
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  // Skips navigation->Open(), so the form service sees no form from this helper. The navigation is
  // set before Enable(), which lets the form know the asked tab when it starts. Each call replaces
  // `form`, so buttons looked up earlier belong to the previous one and must be looked up again.
  void Open(BankTab tab, BankSubTab subTab) {
    auto navigation = std::make_shared<BankFormNavigation>(tab, subTab);
    form = std::make_shared<BankFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }
  // Puts a whole new BankSettings, not a change to the old one. The tests open the form again
  // afterwards to see the new strip.
  void PutTabs(std::optional<std::vector<int32_t>> tabs) {
    auto settings = std::make_shared<BankSettings>();
    settings->BankTabs = std::move(tabs);
    core::PullRequired<ServerSettingsService>()->Put(settings);
  }
  std::vector<int32_t> TabIds() const {
    std::vector<int32_t> ids;
    for (const auto& button : form->TabButtons) ids.push_back(button->TabIndex.Value());
    return ids;
  }
  std::vector<int32_t> SubTabIds() const {
    std::vector<int32_t> ids;
    for (const auto& button : form->SubTabsButtons) ids.push_back(button->Id());
    return ids;
  }
  // Returns null when the open tab has no such sub-tab. Callers use the result unchecked, so ask
  // only for one that the current strip should show.
  std::shared_ptr<TabButtonViewModel> SubTabButton(BankSubTab subTab) const {
    for (const auto& button : form->SubTabsButtons) {
      if (button->Id() == static_cast<int32_t>(subTab)) return button;
    }
    return nullptr;
  }
  // Null when the strip lacks the tab, with the same duty on the caller as SubTabButton().
  std::shared_ptr<BankTabButtonViewModel> TabButton(BankTab tab) const {
    for (const auto& button : form->TabButtons) {
      if (button->TabIndex.Value() == static_cast<int32_t>(tab)) return button;
    }
    return nullptr;
  }
  // Erases straight from the player's record inside an edit, then queues OnChanged by hand, since
  // erasing from the list notifies nobody; without it an open form would keep its old discount
  // marks. The frame afterwards delivers the change. A type that is not held erases nothing but
  // still notifies.
  void DropOffer(int32_t type) {
    Edit([this, type](CompositeModel& model) {
      std::erase_if(*player->OffersData->Offers,
                    [type](const auto& o) { return static_cast<int32_t>(o->TypeId) == type; });
      model.User().Offers()->OnChanged.Enqueue();
    });
    Frame();
  }
  // The cast picks the read-only guard interface of the model service, and the guard is given back
  // on return, so a later edit is not held up by it.
  bool Visited() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().BankStorage()->Visited();
  }
  // Loads prices for the five packs of FormStatics() and runs a frame so that they arrive; call it
  // before opening the form whose prices are checked.
  void LoadStorePrices() {
    store->Load(5);
    Frame();
  }

  UserGameData* player = nullptr;
  // Null until a test opens a form, which TearDown() has to allow for.
  std::shared_ptr<BankFormViewModel> form;
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  std::optional<test::LoadedStore> store;  // the store's prices, once the application runs
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  // Both slots are declared after `firebase` and `forms` because members are built in declaration
  // order and these initialisers read them. Destruction runs the other way, so the services are
  // unregistered before the fixture lets go of them.
  Slot<core::IFirebaseService> _firebaseSlot{firebase};
  Slot<core::IFormService> _formsSlot{forms};
};

// `subTab` is the one asked for and `selected` the one the form must end at; they differ where the
// tab has no such sub-tab.
struct OpeningCase {
  const char* name;
  BankTab tab;
  BankSubTab subTab;
  std::vector<int32_t> subTabs;
  BankSubTab selected;
  std::string screen;
};

TEST_F(BankFormTest, TheFormOpensAtTheAskedTabWithItsSubTabsAndLogsThatTabOnce) {
  // Supplies has no offer for Transport, so the second case falls back to its first sub-tab,
  // General; Equipment asked at Bestsellers likewise ends at EquipArmor. Crystals stands between
  // General and SoftCurrency although no offer is placed in it.
  const std::vector<OpeningCase> cases = {
      {"supplies at soft currency", BankTab::Supplies, BankSubTab::SoftCurrency,
       SubTabIdsOf({BankSubTab::General, BankSubTab::Crystals, BankSubTab::SoftCurrency}),
       BankSubTab::SoftCurrency, "SuppliesBankTab"},
      {"supplies at a sub-tab it lacks", BankTab::Supplies, BankSubTab::Transport,
       SubTabIdsOf({BankSubTab::General, BankSubTab::Crystals, BankSubTab::SoftCurrency}),
       BankSubTab::General, "SuppliesBankTab"},
      {"best at craft", BankTab::Best, BankSubTab::Craft,
       SubTabIdsOf({BankSubTab::Bestsellers, BankSubTab::Craft}), BankSubTab::Craft, "BestBankTab"},
      {"equipment", BankTab::Equipment, BankSubTab::Bestsellers,
       SubTabIdsOf({BankSubTab::EquipArmor}), BankSubTab::EquipArmor, "EquipmentBankTab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder keeps the screens of earlier cases, so the count taken here marks where this
    // one begins. Comparing the rest with a one-element list proves both the name and that it was
    // logged once.
    const size_t screens = firebase->Screens().size();
    Open(c.tab, c.subTab);
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(c.tab));
    EXPECT_TRUE(TabButton(c.tab)->Selected());
    EXPECT_EQ(SubTabIds(), c.subTabs);
    EXPECT_EQ(form->SubTabIndex.Value(), static_cast<int32_t>(c.selected));
    EXPECT_TRUE(SubTabButton(c.selected)->Selected());
    const auto all = firebase->Screens();
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(screens), all.end()),
        std::vector<std::string>{c.screen});
  }
  // Names and the stub: one sub-tab shows the stub, two or more none.
  EXPECT_EQ(form->SubTabStub.Value(), "[l10n:bank-form/sub-tab-stub?tab=equipment#label]");
  EXPECT_EQ(SubTabButton(BankSubTab::EquipArmor)->TabName.Value(),
            "[l10n:bank-form/sub-tab-button?tab=equiparmor#label]");
  Open(BankTab::Supplies, BankSubTab::Crystals);
  EXPECT_EQ(form->SubTabStub.Value(), "");
  EXPECT_EQ(SubTabButton(BankSubTab::Crystals)->TabName.Value(),
            "[l10n:bank-form/sub-tab-button?tab=crystals#label]");
}

TEST_F(BankFormTest, OpeningAtStorageMarksItVisitedOnceAndTheHintLeavesEveryTab) {
  Open(BankTab::Best, BankSubTab::Bestsellers);
  EXPECT_TRUE(form->ShowItemsHelper.Value());  // three goods, never visited
  EXPECT_FALSE(Visited());

  Open(BankTab::Storage, BankSubTab::Bestsellers);
  EXPECT_EQ(firebase->Screens().back(), "StorageBankTab");
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(BankTab::Storage));
  // The visit comes from opening at this tab: the form opened at Best just before left the flag
  // false.
  EXPECT_TRUE(Visited());
  EXPECT_FALSE(form->ShowItemsHelper.Value());
  EXPECT_TRUE(form->IsStoreAvailable.Value());

  // Selecting Best from Storage has to build its sub-tabs anew, while the visit is kept in the
  // player's data, so the hint stays away.
  TabButton(BankTab::Best)->Select();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(BankTab::Best));
  EXPECT_EQ(SubTabIds(), SubTabIdsOf({BankSubTab::Bestsellers, BankSubTab::Craft}));
  EXPECT_FALSE(form->ShowItemsHelper.Value());
}

// The built-in strip keeps Best without any offer in it, so its first button has no sub-tab; a
// form opened at Storage or Hospital still selects the asked tab: the refreshes run, the storage
// is visited at Storage.
TEST_F(BankFormTest, OpeningAtStorageOrHospitalWithoutOffersInBestShowsThatTab) {
  // These four are all the offers placed in Best, and they go before the form is opened, so it
  // never sees them.
  for (const int32_t type : {12, 13, 14, 15}) DropOffer(type);

  Open(BankTab::Hospital, BankSubTab::Bestsellers);
  // Id 0, Best, is still in the strip though it holds no offer now.
  EXPECT_EQ(TabIds(), (std::vector<int32_t>{0, 1, 2, 101, 102}));
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(BankTab::Hospital));
  // This is the first form of the test, so the whole record must be one screen; a form that passed
  // through Best on its way would have logged a second.
  EXPECT_EQ(firebase->Screens(), std::vector<std::string>{"HospitalBankTab"});
  EXPECT_TRUE(form->ShowItemsHelper.Value()) << "the refresh ran: three goods never seen";
  EXPECT_FALSE(Visited());

  Open(BankTab::Storage, BankSubTab::Bestsellers);
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(BankTab::Storage));
  EXPECT_EQ(firebase->Screens().back(), "StorageBankTab");
  EXPECT_TRUE(Visited());
  EXPECT_FALSE(form->ShowItemsHelper.Value());
  EXPECT_TRUE(form->IsStoreAvailable.Value());
}

TEST_F(BankFormTest, TheTabStripFollowsTheSettingsFilteredByTheOffers) {
  Open(BankTab::Best, BankSubTab::Bestsellers);
  EXPECT_EQ(TabIds(), (std::vector<int32_t>{0, 1, 2, 101, 102}));  // no settings: built in

  PutTabs(std::vector<int32_t>{0, 1, 2, 4, 5, 101, 102});
  Open(BankTab::Best, BankSubTab::Bestsellers);
  // The settings may name 4 and 5, but a tab without offers is dropped. Ids 101 and 102 stay
  // although no offer is placed in them, so the filter does not apply to those two.
  EXPECT_EQ(TabIds(), (std::vector<int32_t>{0, 1, 2, 101, 102}));  // no offer in 4 or 5

  // Tabs without offers only: no strip, no selection, and refreshes show nothing.
  PutTabs(std::vector<int32_t>{4, 5});
  Open(BankTab::Best, BankSubTab::Bestsellers);
  EXPECT_TRUE(TabIds().empty());
  EXPECT_FALSE(form->ShowItemsHelper.Value());
  // A refreshed line without offers reports -1, as the Craft check in the layout test shows, so 0
  // here is the untouched starting value.
  EXPECT_EQ(form->FirstLine->CurrentTemplateId.Value(), 0);  // never refreshed
}

TEST_F(BankFormTest, ClickingTheSelectedTabRebuildsNothingButLogsAndRefreshesAgain) {
  Open(BankTab::Supplies, BankSubTab::SoftCurrency);
  // The button is held across the click on purpose. Later checks read this same object, and it is
  // still the live one only if the click did not rebuild the sub-tabs.
  const auto softCurrency = SubTabButton(BankSubTab::SoftCurrency);
  TabButton(BankTab::Supplies)->Select();
  Frame();
  EXPECT_EQ(firebase->Screens().back(), "SuppliesBankTab");
  // One screen from the opening and one from the click: selecting the tab that is already shown
  // still logs.
  EXPECT_EQ(firebase->Screens().size(), 2u);
  EXPECT_EQ(form->SubTabIndex.Value(), static_cast<int32_t>(BankSubTab::SoftCurrency));
  EXPECT_TRUE(softCurrency->Selected());

  // Another sub-tab: the old one is deselected.
  SubTabButton(BankSubTab::General)->OnTabClick();
  // No frame runs between the click and these checks, so a sub-tab switch must change the
  // selection at once.
  EXPECT_FALSE(softCurrency->Selected());
  EXPECT_EQ(form->SubTabIndex.Value(), static_cast<int32_t>(BankSubTab::General));
}

TEST_F(BankFormTest, TheLinesShowTheSelectedSubTabsOffersInTheirLayouts) {
  Open(BankTab::Best, BankSubTab::Bestsellers);
  EXPECT_EQ(form->FirstLine->CurrentTemplateId.Value(),
            static_cast<int32_t>(OfferTemplateId::Featured));
  EXPECT_EQ(form->FirstLine->FirstOffer->Name.Value(), "[Offer 12]");
  EXPECT_EQ(form->SecondLine->CurrentTemplateId.Value(),
            static_cast<int32_t>(OfferTemplateId::Regular));

  SubTabButton(BankSubTab::Craft)->OnTabClick();
  Frame();
  EXPECT_EQ(form->FirstLine->FirstOffer->Name.Value(), "[Offer 15]");
  EXPECT_EQ(form->SecondLine->CurrentTemplateId.Value(), -1);
}

TEST_F(BankFormTest, ALineFillsItsCardsInTheTemplateItsOffersCompleteOrWarns) {
  auto line = std::make_shared<BankTabLineViewModel>(1);
  line->Enable();
  // One read guard serves both refreshes, so the second result differs because of the tab asked
  // and not because the player changed in between.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  const auto reason = PurchaseReason::BankClicked(BankButtonClickFrom::Location);
  line->Refresh(guard, BankTab::Best, BankSubTab::Bestsellers, reason);
  EXPECT_EQ(line->CurrentTemplateId.Value(), static_cast<int32_t>(OfferTemplateId::Regular));
  std::vector<std::string> names;
  for (const auto& card : line->Offers()) names.push_back(card->Name.Value().value_or("(none)"));
  // Two offers are placed for three cards: they fill from the first card on, and the last keeps no
  // name. An unfilled card is no error, so no warning is written.
  EXPECT_EQ(names, (std::vector<std::string>{"[Offer 13]", "[Offer 14]", "(none)"}));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "is invalid"));

  // Supplies places nothing on line 1: the layout goes and the cards keep what they showed.
  line->Refresh(guard, BankTab::Supplies, BankSubTab::General, reason);
  EXPECT_EQ(line->CurrentTemplateId.Value(), -1);
  EXPECT_EQ(line->FirstOffer->Name.Value(), "[Offer 13]");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Tab - Supplies, Line - 1 is invalid."));
}

TEST_F(BankFormTest, EverySubTabsDiscountMarkFollowsTheOffers) {
  Open(BankTab::Best, BankSubTab::Craft);
  // Craft is the selected sub-tab, yet Bestsellers carries the mark, so marks are worked out for
  // sub-tabs that are not shown as well.
  EXPECT_TRUE(SubTabButton(BankSubTab::Bestsellers)->ShowMark.Value());  // offer 13
  EXPECT_FALSE(SubTabButton(BankSubTab::Craft)->ShowMark.Value());
  // The discounted offer goes while another sub-tab is selected.
  DropOffer(13);
  EXPECT_FALSE(SubTabButton(BankSubTab::Bestsellers)->ShowMark.Value());
}

TEST_F(BankFormTest, TheCrystalsSubTabShowsTheFourCheapestPacksByCrystals) {
  LoadStorePrices();
  Open(BankTab::Supplies, BankSubTab::Crystals);
  EXPECT_TRUE(form->IsStoreAvailable.Value());
  std::vector<std::string> prices;
  std::vector<int32_t> icons;
  for (const auto& pack : form->DefaultPayments->DefaultPayments()) {
    prices.push_back(pack->Price.Value().value_or(""));
    icons.push_back(pack->IconIndex.Value());
  }
  // 100 (price 2), 500 (1), 1200 (4), 2500 (3); the 6500 pack is not shown.
  EXPECT_EQ(prices, (std::vector<std::string>{"2,99 €", "1,99 €", "4,99 €", "3,99 €"}));
  // Icons follow the slot, 0 to 3, and not the pack that fills it.
  EXPECT_EQ(icons, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(BankFormTest, FewerThanFourPacksLeaveTheSlotsAndWarn) {
  // Replaces the statics from SetUp(). Offer 17 is kept so that Supplies still has an offer and
  // stays in the strip, while one pack is left for four slots.
  statics->Set(test::ReadStaticData(R"({"t":{"i":[)" + test::PlacedOfferTypeJson(17, 2, 3, 0, 0) +
                                    R"(],"d":[{"pi":1,"gm":500}]}})"));
  Open(BankTab::Supplies, BankSubTab::Crystals);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Invalid default payments."));
  EXPECT_FALSE(form->DefaultPayments->First->Price.Value().has_value());
}

TEST_F(BankFormTest, CloseLeavesAnOpenPopupFirst) {
  // Opened for real here, unlike in Open(), so that the form service has a current form whose
  // closing can be watched. The view model is then given this same navigation, since closing it
  // must act on the form that was opened.
  auto navigation = std::make_shared<BankFormNavigation>(BankTab::Best, BankSubTab::Bestsellers);
  navigation->Open();
  Frame();
  form = std::make_shared<BankFormViewModel>();
  form->SetNavigation(navigation);
  form->Enable();
  Frame();
  ASSERT_NE(forms->Current(), nullptr);

  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Open();
  Frame();
  form->Close();
  Frame();
  EXPECT_NE(forms->Current(), nullptr);  // the popup goes first

  // With no popup left, the same call on the form closes the form itself.
  alert->Close();
  Frame();
  form->Close();
  Frame();
  EXPECT_EQ(forms->Current(), nullptr);
}

}  // namespace
}  // namespace game
