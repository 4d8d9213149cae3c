// The premium popups over a signed-in player: the premium program popup's two cards and its
// closing once the ultra premium is held; the effects popup's list, its offer to buy with the
// offer's or the upgrade's price, and a purchase without an offer; the upgrade popup's countdown,
// its upgrade and its closing when the held premium has no end or is gone.

#include "game/view_models/modules/main_quest/premium_popup_view_models.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Three days, 3 * 86400000 ms, past the fixture's clock of 1767225600000, which makes
// 1767484800000; a premium held until then is still running when a popup opens.
constexpr int64_t kHeldUntilMs = 1767225600000 + 3 * 86400000;

// 59 (30 days, four effects) at store price 1 with an upgrade to 60 at price 2; 60 (ultra) at
// price 1.
constexpr std::string_view kPopupStatics =
    R"({"t":{"i":[)"
    R"({"i":59,"r":{"s":{"e":[{"i":1,"p":0.1},{"i":3,"p":0.05},{"i":5,"p":0.2},{"i":7,"p":0.15}]}},)"
    R"("p":[{"p":{"p":1}}],"u":[{"n":60,"p":{"p":{"p":2}}}]},)"
    R"({"i":60,"r":{"s":{"e":[]}},"p":[{"p":{"p":1}}]}]}})";

// Drives each popup as the game would: sign a player in with chosen premiums, open the popup's
// request, then enable its view model and let frames pass. The view models read the static offers
// and the store prices set up here, so both must be in place before Open. A test that opens a
// second popup disables the first one itself, because window holds only the latest.
class PremiumPopupsTest : public test::SocialScreensFixture {
 protected:
  // The base goes first, since statics is written through afterwards. The effects popup test needs
  // both store prices: 1 reads as 1,99 € and 2 as 2,99 €.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    store.emplace();
    store->Load(2);
    statics->Set(test::ReadStaticData(kPopupStatics));
  }
  // Runs against the order of SetUp: the view model is disabled while the store and the base
  // fixture still stand. The window is null when a test has already dropped it or stopped before
  // Open.
  void TearDown() override {
    if (window) window->Disable();
    window.reset();
    store.reset();
    SocialScreensFixture::TearDown();
  }

  // The player holding `held` (JSON purchased offers).
  void SignInHolding(const std::string& held) {
    auto data = std::make_shared<UserGameData>();
    // The text of held lands between the brackets of "o", so an empty string means a player
    // without purchased offers, and several offers would need commas between them.
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[],"o":[)" + held + "]}");
    // A plain pointer without ownership. The local data ends with this function, so player relies
    // on the signed-in state keeping the object, and the next call points it at another player.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  // Held(59) gives {"i":1,"t":59,"u":1767484800000}; Held(59, false) leaves "u" out, which is a
  // premium without an end.
  static std::string Held(int32_t type, bool withEnd = true) {
    return R"({"i":1,"t":)" + std::to_string(type) +
           (withEnd ? R"(,"u":)" + std::to_string(kHeldUntilMs) : std::string()) + "}";
  }

  // The popup's request opened, then its view model enabled over it.
  template <class TViewModel, class TNavigation>
  std::shared_ptr<TViewModel> Open(std::shared_ptr<TNavigation> navigation) {
    navigation->Open();
    Frame();
    auto made = std::make_shared<TViewModel>();
    // The request is handed over before Enable, so the view model knows its offers from the moment
    // it starts.
    made->SetNavigation(navigation);
    made->Enable();
    // Kept here as well as returned, so TearDown can disable the popup even when an assertion ends
    // the test early.
    window = made;
    Frame();
    Frame();
    return made;
  }
  // Counts the closes of all popups since the records began, so tests compare it with a count
  // taken earlier instead of with a fixed number.
  size_t Closes() const {
    size_t count = 0;
    for (const auto& record : popups->Records()) count += record.op == "Close" ? 1 : 0;
    return count;
  }

  // Optional so that it can be created after the base SetUp and destroyed before the base
  // TearDown.
  std::optional<test::LoadedStore> store;
  std::shared_ptr<core::IViewModel> window;
  UserGameData* player = nullptr;

 private:
  // As a member it is in place before SetUp and outlives TearDown, so view models find a tooltip
  // service for as long as they exist.
  core::test::ScopedService<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

TEST_F(PremiumPopupsTest, TheProgramPopupOffersTheUltraAsATriggerAndClosesOnceItIsHeld) {
  SignInHolding("");
  auto popup =
      Open<PremiumProgramPopupViewModel>(std::make_shared<PremiumProgramPopupNavigation>());
  EXPECT_EQ(popup->UltraPremium->OfferId(), OfferTypeId::Ultra30D);
  EXPECT_EQ(popup->StandardPremium->OfferId(), OfferTypeId::Premium30D);
  // Type 60 lists no effects of its own, so these three can only come from the four of type 59.
  EXPECT_EQ(popup->UltraPremium->MainEffects.Count(), 3) << "the 30-day premium's main effects";

  popup->UltraPremium->ShowAllEffects();
  Frame();
  auto effects = TopPopup<PremiumEffectsPopupNavigation>();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->EffectsOfferId, OfferTypeId::Premium30D);
  EXPECT_EQ(effects->PurchasedOfferId, OfferTypeId::Ultra30D) << "the trigger offers its purchase";
  effects->Close();
  Frame();

  // Taken after the effects popup was closed, so that close does not count towards the expected
  // one.
  const size_t before = Closes();
  // Pushing into the player's data alone tells nobody; the change is announced by OnChanged in the
  // same edit, and the frames below let the popup react to it.
  Edit([this](CompositeModel& model) {
    player->BankStorageData->PurchasedOffers->push_back(
        json::FromJsonStr<std::shared_ptr<PurchasedOffer>>(Held(60)));
    model.User().BankStorage()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  EXPECT_EQ(Closes(), before + 1) << "the ultra premium bought";
}

TEST_F(PremiumPopupsTest, TheEffectsPopupBuysTheOfferOrTheUpgradeToItAtItsPrice) {
  struct Case {
    const char* name;
    std::string held;
    std::optional<OfferTypeId> buy;
    bool canBuy;
    std::string price;
  };
  // The price shows which path was taken: without a premium the ultra offer costs its own price 1,
  // while over type 59 the upgrade to 60 costs price 2.
  const std::vector<Case> cases = {
      {"only the effects", "", std::nullopt, false, ""},
      {"the ultra offer", "", OfferTypeId::Ultra30D, true, "1,99 €"},
      {"the upgrade from the 30-day premium", Held(59), OfferTypeId::Ultra30D, true, "2,99 €"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInHolding(c.held);
    auto popup = Open<PremiumEffectsPopupViewModel>(
        std::make_shared<PremiumEffectsPopupNavigation>(OfferTypeId::Premium30D, c.buy));
    // The list belongs to the offer whose effects are shown, type 59, and stays at four whatever
    // is for sale.
    EXPECT_EQ(popup->Effects.Count(), 4);
    EXPECT_EQ(popup->CanBuy.Value(), c.canBuy);
    EXPECT_EQ(popup->Price.Value().value_or(""), c.price);
    // The next pass signs in another player and overwrites window, so this popup has to be
    // disabled now; TearDown would reach only the last one.
    window->Disable();
    window.reset();
  }
}

TEST_F(PremiumPopupsTest, AnEffectsPopupWithoutAnOfferBuysNothing) {
  SignInHolding("");
  auto popup = Open<PremiumEffectsPopupViewModel>(
      std::make_shared<PremiumEffectsPopupNavigation>(OfferTypeId::Premium30D, std::nullopt));
  popup->Buy();
  Frame();
  // Without an offer there is no price, so Buy ends in this error and the blocking UI is not
  // touched.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  EXPECT_TRUE(blockUi->Calls().empty());
}

TEST_F(PremiumPopupsTest, TheUpgradePopupCountsDownRunsItsUpgradeAndClosesWithoutAnEnd) {
  SignInHolding(Held(59));
  int upgrades = 0;
  auto popup = Open<PremiumUpgradePopupViewModel>(std::make_shared<PremiumUpgradePopupNavigation>(
      OfferTypeId::Premium30D, OfferTypeId::Ultra30D, [&upgrades] { ++upgrades; }));
  EXPECT_TRUE(popup->TimeLeft->IsEnabled.Value());
  const size_t before = Closes();
  popup->Upgrade();
  Frame();
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(Closes(), before + 1);
  window->Disable();
  window.reset();

  SignInHolding(Held(59, false));
  // Counted before Open, because the popup closes while Open is still running its frames.
  const size_t open = Closes();
  auto endless = Open<PremiumUpgradePopupViewModel>(std::make_shared<PremiumUpgradePopupNavigation>(
      OfferTypeId::Premium30D, OfferTypeId::Ultra30D, [&upgrades] { ++upgrades; }));
  EXPECT_FALSE(endless->TimeLeft->IsEnabled.Value());
  EXPECT_EQ(Closes(), open + 1) << "a held premium without an end closes the popup at once";
  // The counter is shared by both popups; staying at 1 shows that closing by itself does not run
  // the upgrade.
  EXPECT_EQ(upgrades, 1);
}

}  // namespace
}  // namespace game
