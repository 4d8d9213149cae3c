// The free premium effects of a rewarded video: the popup's effect lines, the more-bonuses and
// duration texts, the claim that closes it and the failure that keeps it open; the list popup;
// the effect line's text.

#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_navigation.h"
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"
#include "support/static_data_copy.h"
#include "support/view_models/rewarded_video_fixture.h"

namespace game {
namespace {

// The id lies outside the range 9100 + i that Effects gives to the other entries, so they can
// never collide with the named type.
constexpr auto kNamedEffect = static_cast<EffectTypeId>(9001);

// A test first sets the static effects with Effects and then builds the popup with Shown; calling
// both again starts the next case.
class AdPremiumPopupTest : public test::RewardedVideoFixture {
 protected:
  // The short patterns make the expected texts easy to derive: "+{0} more" with 2 gives "+2 more".
  AdPremiumPopupTest() {
    localization->texts[std::string(AdPremiumPopupViewModel::MoreBonusesKey)] = "+{0} more";
    localization->texts[std::string(AdPremiumPopupViewModel::PremiumDurationKey)] = "{0} h";
    localization->texts["l10n:effect/luck"] = "Luck";
  }
  // The static ads effects: one per duration in hours, the first of the named type with power
  // 0.15, the others of a type the static data lacks.
  void Effects(const std::vector<double>& hours) {
    // The data found at the first call is kept, and every call copies from it. Without this, a
    // second call would build on the effects of the previous one.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    if (!data->Effects) data->Effects.emplace();
    auto named = std::make_shared<EffectType>();
    named->Id = kNamedEffect;
    named->DescriptionInfo = std::make_shared<EffectDescriptionTypeInfo>();
    named->DescriptionInfo->Name = "l10n:effect/luck";
    data->Effects->All.Set(kNamedEffect, named);
    if (!data->Ads) data->Ads.emplace();
    data->Ads->Effects = std::make_shared<AdsEffects>();
    // The list is created even when no hours are given, so the popup meets an empty list and not
    // an absent one.
    data->Ads->Effects->All.emplace();
    for (size_t i = 0; i < hours.size(); ++i) {
      auto effect = std::make_shared<AdsEffects::Effect>();
      // With three entries the type ids are 9001, 9101 and 9102, and only 9001 is registered
      // above.
      effect->TypeId = i == 0 ? kNamedEffect : static_cast<EffectTypeId>(9100 + i);
      effect->Power = 0.15;
      // The cast keeps whole hours only, so 1.5 becomes 1 hour.
      effect->Duration = base::TimeSpan::FromHours(static_cast<int64_t>(hours[i]));
      data->Ads->Effects->All->push_back(effect);
    }
    statics->Set(data);
  }
  std::shared_ptr<AdPremiumPopupViewModel> Shown() {
    navigation = std::make_shared<AdPremiumPopupNavigation>();
    // The navigation is opened and the main thread pumped before the popup is created, and the
    // popup gets its navigation before it is enabled.
    navigation->Open();
    PumpMainThread();
    auto popup = std::make_shared<AdPremiumPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
    return popup;
  }
  // Belongs to the popup shown last; each call of Shown replaces it, so a test closes it before
  // showing the next one.
  std::shared_ptr<AdPremiumPopupNavigation> navigation;

 private:
  std::shared_ptr<const StaticData> _served;
};

TEST_F(AdPremiumPopupTest, ThePopupShowsTheFirstEffectsTheMoreCountAndTheLongestDuration) {
  struct Case {
    const char* name;
    std::vector<double> hours;
    int32_t shown;
    std::string more;
    std::string duration;
  };
  // At most three effects are shown, and the count in the text is the total minus three: 5 - 3 =
  // 2, 2 - 3 = -1, 0 - 3 = -3. The duration is the longest one, so 2, 6, 1, 6, 3 gives 6 h.
  const std::vector<Case> cases = {
      {"five effects", {2, 6, 1, 6, 3}, 3, "+2 more", "6 h"},
      {"two effects pass -1", {2, 1.5}, 2, "+-1 more", "2 h"},
      {"no effects: no duration", {}, 0, "+-3 more", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effects(c.hours);
    const auto popup = Shown();
    EXPECT_EQ(popup->Effects.Count(), c.shown);
    EXPECT_EQ(popup->MoreBonusesCount.Value(), std::optional<std::string>(c.more));
    EXPECT_EQ(popup->ProgramDuration.Value().value_or(""), c.duration);
    // The popup is disabled and its navigation closed, with a pump to let that run, before the
    // next case opens its own.
    popup->Disable();
    navigation->Close();
    PumpMainThread();
  }
}

TEST_F(AdPremiumPopupTest, AnEffectLineShowsThePowerInPercentAndTheTypesName) {
  Effects({2, 1});
  const auto popup = Shown();
  ASSERT_EQ(popup->Effects.Count(), 2);
  const auto& named = popup->Effects.At(0);
  EXPECT_EQ(named->Id.Value(), static_cast<int32_t>(kNamedEffect));
  // The power 0.15 becomes 15%, followed by the localized name of the type.
  EXPECT_EQ(named->Description.Value(), std::optional<std::string>("+ 15% Luck"));
  EXPECT_EQ(named->DescriptionTooltip.Value().Description, "+ 15% Luck");
  EXPECT_EQ(named->DescriptionTooltip.Value().Header, "");
  const auto& unknown = popup->Effects.At(1);
  // The second entry has i = 1, hence 9100 + 1. An unknown type keeps its line and its id and
  // loses only the text.
  EXPECT_EQ(unknown->Id.Value(), 9101);
  EXPECT_EQ(unknown->Description.Value().value_or(""), "") << "a type the data lacks";
}

TEST_F(AdPremiumPopupTest, AClaimedVideoClosesThePopupAndAFailedOneKeepsItOffering) {
  Effects({2});
  const auto popup = Shown();
  EXPECT_EQ(ads->requests, 1) << "the popup asks for a video";
  ads->Loaded();
  EXPECT_TRUE(popup->Ads->IsAdButtonActive.Value());

  // A refused claim: the popup stays and asks for the next video when the video closes.
  popup->Ads->OnWatchClick();
  ads->Rewarded();
  Frame();
  ASSERT_EQ(claims.size(), 1u);
  ASSERT_NE(claims[0]->input, nullptr);
  // The claim names effects as its reward, and it is sent only after the video reports the reward
  // and a frame has run.
  EXPECT_TRUE(claims[0]->input->Value.Value.Request.Effects.has_value());
  Refuse(0);
  Frame();
  ads->Closed();
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_EQ(ads->requests, 2);

  // The next video's claim is accepted: the popup closes and asks for no further video.
  ads->Loaded();
  popup->Ads->OnWatchClick();
  ads->Rewarded();
  Frame();
  ASSERT_EQ(claims.size(), 2u);
  ASSERT_NE(claims[1]->input, nullptr);
  ProcessRewardedVideoOut effects;
  // The answer carries a default-built effects value, which is enough for the popup to take the
  // claim as accepted.
  effects.Response.Effects.emplace();
  Accept(1, effects);
  Frame();
  PumpMainThread();
  EXPECT_FALSE(navigation->IsOpened()) << "closed after the claim";
  ads->Closed();
  EXPECT_EQ(ads->requests, 2);
}

TEST_F(AdPremiumPopupTest, TheListPopupShowsEveryEffectAndTheMoreButtonOpensIt) {
  Effects({1, 2, 3, 4, 5});
  const auto popup = Shown();
  popup->OnShowMoreClick();
  PumpMainThread();
  std::shared_ptr<AdPremiumEffectsPopupNavigation> list;
  std::string name;
  // The button creates the list's navigation itself, so the test has to find it in the popup chain
  // by its type; the cast gives null for the other requests.
  for (const auto& request : popups->Chain()) {
    if (auto found =
            std::dynamic_pointer_cast<AdPremiumEffectsPopupNavigation>(request->Navigation())) {
      list = found;
      name = request->Name();
    }
  }
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(name, "AdsPremiumEffectsPopup");
  const auto all = std::make_shared<AdPremiumEffectsPopupViewModel>();
  all->SetNavigation(list);
  all->Enable();
  Frame();
  // The list has no limit of three: all five effects appear here.
  EXPECT_EQ(all->Effects.Count(), 5);
  all->Disable();
}

}  // namespace
}  // namespace game
