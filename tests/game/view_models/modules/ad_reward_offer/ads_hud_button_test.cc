// The HUD's rewarded-video button: its state over the server's switches and the cooldown, whether
// a session chest can be opened with the countdown to the next one, and where its presses lead.

#include "game/view_models/modules/ad_reward_offer/ads_hud_button_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "json/json_main.h"
#include "support/offer_and_loyalty_records.h"
#include "support/static_data_copy.h"
#include "support/view_models/rewarded_video_fixture.h"

namespace game {
namespace {

// One hour, so in the cases a watch 61 minutes ago is past the cooldown and one 10 minutes ago is
// still inside it.
constexpr int32_t kEffectsCooldownSeconds = 3600;

// The defaults describe a player who never watched an ad and got no chest, with both switches on,
// so `{}` is a full world of its own. Cases name just the fields they change, and designated
// initializers have to keep the order in which the fields are declared here.
struct HudWorld {
  bool effectsDisabled = false;
  bool chestsOn = true;
  std::optional<int32_t> effectsWatchedMinutesAgo = std::nullopt;  // none: never watched
  bool currentChest = false;
  int32_t givenToday = 0;                                      // of 3 a day
  std::optional<int32_t> chestGivenMinutesAgo = std::nullopt;  // the period is an hour
  bool statusOfferWaiting = false;  // a bought premium waits in the bank storage
};

// Ties the static offer to the player's purchase: it is the offer's "i" in the static data and the
// purchase's "t" in the bank storage.
constexpr int32_t kStatusOffer = 990058;

class AdsHudButtonTest : public test::RewardedVideoFixture {
 protected:
  // Builds the world in layers: static data, server settings, sign-in, the player's records and
  // last the button, which therefore finds everything in place when it is enabled. It can be
  // called repeatedly within one test.
  std::shared_ptr<AdsHudButtonViewModel> Shown(const HudWorld& world) {
    // The first call keeps the data as served, and each call edits a fresh copy. Copying the
    // current data instead would carry over the earlier cases' edits and append the status offer
    // once more per case.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    if (!data->Ads) data->Ads.emplace();
    data->Ads->Cooldowns.emplace();
    data->Ads->Cooldowns->Set(AdsType::Effects, kEffectsCooldownSeconds);
    StaticSessionChestsData chests;
    // With an hour between chests and three a day, a chest given 70 minutes ago no longer holds
    // the next one back, unless three were given today.
    chests.Period = base::TimeSpan::FromHours(1);
    chests.MaxPerDay = 3;
    data->SessionChests = chests;
    if (!data->Offers) data->Offers.emplace();
    if (!data->Offers->All) data->Offers->All.emplace();
    data->Offers->All->push_back(
        test::ReadOfferType(R"({"i":)" + std::to_string(kStatusOffer) + R"(,"t":4,"r":{"s":{}}})"));
    statics->Set(data);
    auto ads = std::make_shared<AdsSettings>();
    // Without the switch the list stays unset, which is the state of a server that disables
    // nothing.
    if (world.effectsDisabled) ads->DisabledTypes = std::vector<AdsType>{AdsType::Effects};
    serverSettings->Put(ads);
    auto switchOn = std::make_shared<SessionChestsSettings>();
    switchOn->Enabled = world.chestsOn;
    serverSettings->Put(switchOn);
    // The sign-in hook lends the address of the player's data so that the Edit below can change
    // the same object. Each call signs in again and takes a new address.
    UserGameData* stored = nullptr;  // held by the model
    SignInWorld([&](UserGameData& player) { stored = &player; });
    // The times count back from the player's normalization time, the button's now.
    Edit([&](CompositeModel& model) {
      // This time is known only once the player is signed in, which is why the records are written
      // in a second step. With now at 12:00, a watch 61 minutes ago is stored as 10:59 and its
      // cooldown ended at 11:59.
      const base::DateTime now = model.User().Normalization()->Time();
      UserGameData& player = *stored;
      if (!player.AdsData) player.AdsData = std::make_shared<UserAdsData>();
      if (world.effectsWatchedMinutesAgo) {
        player.AdsData->Watched.emplace();
        player.AdsData->Watched->Set(
            AdsType::Effects, now - base::TimeSpan::FromMinutes(*world.effectsWatchedMinutesAgo));
      }
      // A new object replaces what the sign-in brought, so only the chests described by the case
      // count.
      player.SessionChestsData = std::make_shared<UserSessionChestsData>();
      if (world.currentChest) player.SessionChestsData->Current = std::make_shared<SessionChest>();
      player.SessionChestsData->TodayGivenTimes = world.givenToday;
      if (world.chestGivenMinutesAgo) {
        player.SessionChestsData->LastGivenTime =
            now - base::TimeSpan::FromMinutes(*world.chestGivenMinutesAgo);
      }
      if (world.statusOfferWaiting) {
        // The bank storage itself must already exist after the sign-in; only its list of purchases
        // is created on demand.
        if (!player.BankStorageData->PurchasedOffers)
          player.BankStorageData->PurchasedOffers.emplace();
        player.BankStorageData->PurchasedOffers->push_back(
            json::FromJsonStr<std::shared_ptr<PurchasedOffer>>(R"({"i":1,"t":)" +
                                                               std::to_string(kStatusOffer) + "}"));
      }
    });
    auto button = std::make_shared<AdsHudButtonViewModel>();
    button->Enable();
    Frame();
    return button;
  }

 private:
  std::shared_ptr<const StaticData> _served;
};

TEST_F(AdsHudButtonTest, TheButtonOffersFreePremiumElseTheSessionChestsElseNothing) {
  struct Case {
    const char* name;
    HudWorld world;
    AdButtonState state;
    bool freeCountdown;
  };
  // A waiting premium holds back the free one even after the cooldown, without a countdown.
  // Switching the effects off wins over a running cooldown, so the 10 minutes in that case start
  // no countdown either.
  const std::vector<Case> cases = {
      {"never watched", {}, AdButtonState::ShowFreePremium, false},
      {"cooldown over", {.effectsWatchedMinutesAgo = 61}, AdButtonState::ShowFreePremium, false},
      {"cooling down", {.effectsWatchedMinutesAgo = 10}, AdButtonState::ShowSessionChest, true},
      {"a bought premium waits, cooldown over",
       {.effectsWatchedMinutesAgo = 61, .statusOfferWaiting = true},
       AdButtonState::ShowSessionChest,
       false},
      {"effects switched off",
       {.effectsDisabled = true, .effectsWatchedMinutesAgo = 10},
       AdButtonState::ShowSessionChest,
       false},
      {"effects off and no chests",
       {.effectsDisabled = true, .chestsOn = false},
       AdButtonState::None,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto button = Shown(c.world);
    // The view model exposes the state as a plain integer, so the expected enum value is cast to
    // compare.
    EXPECT_EQ(button->ButtonState.Value(), static_cast<int32_t>(c.state));
    // IsEnabled follows the chests switch and not the premium side: it holds with the effects off,
    // and falls together with the chests.
    EXPECT_EQ(button->IsEnabled.Value(), c.world.chestsOn);
    EXPECT_EQ(button->TimeToNextFreeEffect->IsEnabled.Value(), c.freeCountdown);
    // Disabled before the next case swaps the static data, the settings and the player.
    button->Disable();
  }
}

TEST_F(AdsHudButtonTest, AChestCanBeOpenedUnlessItsPeriodOrTheDailyLimitHoldsItBack) {
  struct Case {
    const char* name;
    HudWorld world;
    bool canOpen;
    bool countsDown;  // to the next chest
  };
  // A current chest can be opened 10 minutes into the hour, since the period only delays the next
  // one. The daily limit holds at 3 of 3 even though 70 minutes exceed the period.
  const std::vector<Case> cases = {
      {"nothing given yet", {}, true, false},
      {"a current chest inside the period",
       {.currentChest = true, .givenToday = 1, .chestGivenMinutesAgo = 10},
       true,
       false},
      {"the period runs", {.givenToday = 1, .chestGivenMinutesAgo = 10}, false, true},
      {"the period is over", {.givenToday = 1, .chestGivenMinutesAgo = 70}, true, false},
      {"the daily limit", {.givenToday = 3, .chestGivenMinutesAgo = 70}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto button = Shown(c.world);
    EXPECT_EQ(button->CanOpenChest.Value(), c.canOpen);
    // In these cases the countdown is the exact opposite of CanOpenChest: it runs when the player
    // has to wait for a chest.
    EXPECT_EQ(button->TimeToNextSession->IsEnabled.Value(), c.countsDown);
    button->Disable();
  }
}

TEST_F(AdsHudButtonTest, ThePressesOpenTheSessionChestsTabAndTheFreePremiumPopup) {
  const auto button = Shown({});
  // Both presses are queued and opened by one pump. The form and the popup go to different window
  // services, so each chain holds a single window.
  button->OnClick();
  button->OnPremiumClick();
  PumpMainThread();
  ASSERT_EQ(forms->Chain().size(), 1u);
  EXPECT_EQ(forms->Chain()[0]->Name(), "MainQuestForm");
  const auto form =
      std::dynamic_pointer_cast<MainQuestFormNavigation>(forms->Chain()[0]->Navigation());
  // The cast also checks that the form was opened with the navigation that carries a tab; a bare
  // name match would not show which tab opens.
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Tab(), MainQuestFormTabs::SessionChests);
  ASSERT_EQ(popups->Chain().size(), 1u);
  EXPECT_EQ(popups->Chain()[0]->Name(), "AdPremiumProgramPopup");
}

}  // namespace
}  // namespace game
