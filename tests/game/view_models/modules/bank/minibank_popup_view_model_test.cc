// The minibank over a signed-in player: the four packs with the fewest crystals, the crystals
// still missing as the balance moves (also down), its closing once the player has enough, the
// info text by reason, and the store's alert in its place before the store has its prices.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/minibank_popup_view_model.h"
#include "game/view_models/modules/bank/navigation/store_not_initialized.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Five packs of 1000, 80, 500, 80 and 2500 crystals; the two of 80 differ by their bonus.
constexpr std::string_view kPacks =
    R"({"t":{"d":[{"pi":1,"gm":1000},{"pi":1,"gm":80,"gb":1},{"pi":1,"gm":500},)"
    R"({"pi":1,"gm":80,"gb":2},{"pi":1,"gm":2500}]}})";

class MinibankTest : public test::SocialScreensFixture {
 protected:
  // The base fixture goes first, since the store, the texts and the static data are all put on top
  // of what it sets up. The packs and the account are in place before SignIn(), and the closing
  // Frame() lets the sign-in take effect before a test opens anything.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    store.emplace();
    // Bare placeholders reduce a pack's texts to its numbers, so 80 crystals with a bonus of 1
    // read "80" and "+1", which the pack order test joins to "80+1".
    localization->texts[DefaultPaymentViewModel::CrystalCount] = "{0}";
    localization->texts[DefaultPaymentViewModel::BonusCount] = "+{0}";
    statics->Set(test::ReadStaticData(kPacks));
    auto data = std::make_shared<UserGameData>();
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":120,"t":0}})");
    // A plain pointer into the data handed to SignIn(). SetCrystals() writes through it, so it may
    // be used only while the player is signed in.
    player = data.get();
    SignIn(data);
    Frame();
  }
  // The view model goes before the navigation it was given, and both go before the base fixture
  // takes down the services beneath them.
  void TearDown() override {
    popup.reset();
    navigation.reset();
    SocialScreensFixture::TearDown();
  }

  // The navigation opens first and gets a frame of its own, so it is already on screen when the
  // view model is attached. SetNavigation() has to precede Enable(), because the enabled view
  // model works from that navigation's price and reason. The last frame runs the first refresh.
  void Open(Resources price, PurchaseReason reason = PurchaseReason::NotEnoughEnergy()) {
    navigation = std::make_shared<MinibankPopupNavigation>(price, reason);
    navigation->Open();
    Frame();
    popup = std::make_shared<MinibankPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
  }
  // Writing the balance alone would tell the popup nothing; the account's change event, queued in
  // the same edit, is what makes it refresh. The frame afterwards delivers that event.
  void SetCrystals(double crystals) {
    Edit([this, crystals](CompositeModel& model) {
      player->AccountData->Resources->Crystals = crystals;
      model.User().Account()->OnChanged.Enqueue();
    });
    Frame();
  }
  // True for whatever popup is on top, the store's alert included, so a test that cares which one
  // it is has to look at the popup itself.
  bool Shown() const { return popups->Current() != nullptr; }

  UserGameData* player = nullptr;
  std::optional<test::LoadedStore> store;  // the store's prices, once the application runs
  std::shared_ptr<MinibankPopupNavigation> navigation;
  std::shared_ptr<MinibankPopupViewModel> popup;
};

TEST_F(MinibankTest, ItShowsTheCrystalsStillMissingAndClosesOnceThereAreEnough) {
  Open(Resources{500, 1000});  // the soft currency of the price does not count
  ASSERT_TRUE(Shown());
  // The price asks for 500 crystals and the player has 120, which leaves 380. Had the 1000 of soft
  // currency counted, the number would differ.
  EXPECT_EQ(popup->UserGoldMoneyNeeded.Value(), 380);

  // A falling balance shows what is missing now.
  SetCrystals(100);
  EXPECT_EQ(popup->UserGoldMoneyNeeded.Value(), 400);
  SetCrystals(130);
  EXPECT_EQ(popup->UserGoldMoneyNeeded.Value(), 370);
  EXPECT_TRUE(Shown());

  // 620 covers the price of 500. The refresh inside SetCrystals() only asks for the close, which
  // takes one more frame to happen.
  SetCrystals(620);
  Frame();  // the close the refresh asked for
  EXPECT_FALSE(Shown());
}

TEST_F(MinibankTest, OpeningWithEnoughCrystalsClosesAtTheFirstRefresh) {
  // The price equals the balance of 120 exactly, so this is the boundary: nothing missing already
  // counts as enough.
  Open(Resources{120, 0});
  Frame();  // the close the first refresh asked for
  EXPECT_EQ(popup->UserGoldMoneyNeeded.Value(), 0);
  EXPECT_FALSE(Shown());
}

// By crystals the packs sort to 80, 80, 500, 1000 and 2500, and the last is cut off. The two of 80
// tie, so they must keep the order in which they were served, bonus 1 before bonus 2. The icon
// index follows the place in the sorted list, not in the served one.
TEST_F(MinibankTest, ThePacksAreTheFourWithTheFewestCrystalsInStableOrder) {
  Open(Resources{500, 0});
  std::vector<std::string> shown;
  std::vector<int32_t> icons;
  for (const auto& pack : popup->DefaultPayments()) {
    shown.push_back(pack->GoldMoneyCount.Value().value_or("") +
                    pack->GoldMoneyBonus.Value().value_or(""));
    icons.push_back(pack->IconIndex.Value());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"80+1", "80+2", "500", "1000"}));
  EXPECT_EQ(icons, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(MinibankTest, TheInfoTextFollowsTheReasonsMissingResources) {
  const std::vector<std::pair<PurchaseReason, std::string>> cases = {
      {PurchaseReason::NotEnoughEnergy(), "l10n:minibank-popup/energy-restore/info#label"},
      {PurchaseReason::NotEnoughRevive(), "l10n:minibank-popup/revive-info#label"},
      {PurchaseReason::NotEnoughWorkbench(static_cast<SceneObjectTypeId>(3),
                                          static_cast<InventoryItemTypeId>(4)),
       "l10n:minibank-popup/craft-boost/info#label"},
      {PurchaseReason::NotEnoughAllianceCreate(), "l10n:minibank-popup/default-info#label"},
      {PurchaseReason::BankClicked(BankButtonClickFrom::Location),
       "l10n:minibank-popup/default-info#label"},
  };
  // Each pass opens a new popup and closes its navigation again, so that the next reason starts
  // with no minibank left open.
  for (const auto& [reason, key] : cases) {
    SCOPED_TRACE(key);
    Open(Resources{500, 0}, reason);
    EXPECT_EQ(popup->Info.Value(), "[" + key + "]");
    navigation->Close();
    Frame();
  }
}

TEST_F(MinibankTest, FewerThanFourPacksWarnAndLeaveThePacksEmpty) {
  // Replaces the five packs of SetUp() with a single one before the popup opens. One pack is not
  // shown alone: the first slot stays without a price too.
  statics->Set(test::ReadStaticData(R"({"t":{"d":[{"pi":1,"gm":80}]}})"));
  Open(Resources{500, 0});
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Invalid default payments."));
  EXPECT_FALSE(popup->First->Price.Value().has_value());
}

TEST_F(MinibankTest, BeforeTheStoreHasItsPricesTheStoreAlertOpensInstead) {
  // Takes the prices away again after SetUp(), so that opening the minibank is diverted to the
  // alert.
  store->Load(0);
  auto early = std::make_shared<MinibankPopupNavigation>(Resources{500, 0},
                                                         PurchaseReason::NotEnoughEnergy());
  early->Open();
  Frame();
  ASSERT_TRUE(Shown());
  const auto alert =
      std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Current()->Navigation());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Description, localization->Localize(StoreNotInitialized::LKey));
  EXPECT_FALSE(early->IsOpened());
  alert->Close();
  Frame();

  store->Load(1);
  // The diverted navigation was never opened and is not retried once the prices arrive, so the
  // second attempt is made with a new one.
  early = std::make_shared<MinibankPopupNavigation>(Resources{500, 0},
                                                    PurchaseReason::NotEnoughEnergy());
  early->Open();
  Frame();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(popups->Current()->Name(), "MinibankPopup");
  early->Close();
  Frame();
}

}  // namespace
}  // namespace game
