/*
 * Turns model state into the flags, counter and timer text of four HUD buttons, and opens the
 * matching window on a tap. The view models share one shape: Subscribe hooks the change events of
 * the model parts it reads, Refresh computes new values from a guarded model, and the click
 * handlers build a navigation object and open it. The user and the model's parts can be absent, so
 * they are checked before use. The starter pack's tap depends on the tab its last refresh stored.
 * The map events timer runs on normalization ticks, which it switches off itself when no event is
 * left.
 */
#include "game/view_models/modules/hud/hud_feature_buttons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/ad_reward_offer/ads_hud_button_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/main_quest/cells/loyalty_reward_count.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"

namespace game {
namespace {

// Null without a user, because User() is reached only after HasUser() says yes.
const ISpScenesWrapperReadonly* ButtonScenes(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Scenes() : nullptr;
}

// Null when the user, the scenes or the current scene is absent, so one check by the caller covers
// all three.
const ISpSceneWrapperReadonly* ButtonCurrentScene(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = ButtonScenes(model);
  return scenes ? scenes->Current() : nullptr;
}

// Either switch is enough, and absent settings count as off. The daily icon looks at Enabled
// alone, so with just NewDailyChallengesEnabled set a challenge can raise the reward marker while
// the icon stays hidden.
bool ChallengesOn(const ChallengesSettings* settings) {
  return settings && (settings->Enabled || settings->NewDailyChallengesEnabled);
}

}  // namespace

void NewsHudViewModel::OnNewsClick() {
  std::make_shared<SettingsFormNavigation>(SettingsTabs::News)->Open();
}

void NewsHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const NewsWrapperReadonly* news = model.User().News()) subscriber.Enable(news->OnChanged);
}

void NewsHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = ButtonCurrentScene(model);
  const NewsWrapperReadonly* news = model.HasUser() ? model.User().News() : nullptr;
  bool unread = false;
  if (news) {
    for (const auto& item : news->GetNews()) {
      // Null entries are skipped, and the first unread item settles the answer.
      if (item && !news->IsRead(item->Id)) {
        unread = true;
        break;
      }
    }
  }
  Active.Set(unread && scene && scene->Kind() != SceneKind::Wizard);
}

void StarterPackHudButtonViewModel::OnClick() {
  // Refresh leaves _tab as it was when the offer goes away, so this flag is what stops a tap from
  // using the tab of a withdrawn offer.
  if (!IsExist.Value()) return;
  auto navigation = _tab ? std::make_shared<BankFormNavigation>(*_tab, BankSubTab::Bestsellers)
                         : std::make_shared<BankFormNavigation>();
  // The reason has to be attached before Open, which uses up the prepared navigation.
  navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::StarterPackHudButton));
  navigation->Open();
}

void StarterPackHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                              core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const SpOffersWrapper* offers = model.User().Offers()) subscriber.Enable(offers->OnChanged);
}

void StarterPackHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpOffersWrapper* offers = model.HasUser() ? model.User().Offers() : nullptr;
  const auto offer = offers ? offers->One(OfferTypeId::StarterPack1) : nullptr;
  if (offer) {
    // A type without a visible tab opens the bank where it opens by default.
    const auto type = offer->Type(*_static);
    // The two branches differ in type, so the conditional yields a temporary optional; binding it
    // to a const reference keeps it alive to the end of the block.
    const auto& tabs = type && type->VisibleInfo ? type->VisibleInfo->Tabs : std::nullopt;
    // Only the first tab counts: a list of A and B stores A. A missing list, an empty one and a
    // null first entry all store none.
    _tab =
        tabs && !tabs->empty() && tabs->front() ? std::optional(tabs->front()->Tab) : std::nullopt;
  }
  IsExist.Set(offer != nullptr && ButtonCurrentScene(model) != nullptr);
}

void MapEventsHudButtonViewModel::OnClick() {
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::MapEventsForm)->Open();
}

void MapEventsHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                            core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = ButtonScenes(*guard.Model());
  if (!scenes) return;
  subscriber.Enable(scenes->OnChanged);
  // The ticks are what update the flag and the text, so a model without scenes, which returns
  // above, gets no updates at all.
  subscriber.EnableOnNormalized(guard);
}

std::optional<base::DateTime> MapEventsHudButtonViewModel::EarliestEnd(
    const IGameplayModelReadonly& model, base::DateTime now) {
  const ISpScenesWrapperReadonly* scenes = ButtonScenes(model);
  if (!scenes) return std::nullopt;
  std::optional<base::DateTime> end;
  // Keeps the smallest end that is strictly later than now; event scenes without an end are passed
  // over. At 12:00, ends of 11:50, 12:00, 14:00 and 13:00 give 13:00.
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (!scene || !scene->IsEvent()) continue;
    const std::optional<base::DateTime> until = scene->ActiveUntil();
    // An event that has ended while the model still holds its scene runs no more.
    if (until && *until > now && (!end || *until < *end)) end = until;
  }
  return end;
}

// Leaves the flag and the text alone. The tick handler computes the end again and does not rely on
// the value stored here.
void MapEventsHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  _endTime = EarliestEnd(*guard.Model(), _time->UtcNow());
}

void MapEventsHudButtonViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  // One reading of the clock serves the search, the check and the subtraction, so the time left
  // cannot come out as zero or negative.
  const base::DateTime now = _time->UtcNow();
  _endTime = EarliestEnd(*guard.Model(), now);
  const bool active = _endTime && *_endTime > now;
  IsActive.Set(active);
  // The text keeps its last value here; only the flag tells that it no longer applies.
  if (!active) {
    Subscriber.DisableOnNormalized();
    return;
  }
  // The end has a value on this path because the inactive case has returned. An end at 13:00 seen
  // at 12:58:30 is formatted from 90 seconds.
  TimerText.Set(_localization->LocalizeTime((*_endTime - now).TotalSeconds(),
                                            core::DateFormatSize::Two, true));
}

void QuestsProgramHudButtonViewModel::OnDailyClick() {
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm)->Open();
}

void QuestsProgramHudButtonViewModel::OnLoyaltyClick() {
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::LoyaltyForm)->Open();
}

void QuestsProgramHudButtonViewModel::OnEnabled() {
  // Read before the base class is enabled, so a refresh started by that call already sees the
  // right switch.
  const auto settings = _serverSettings->Get<SessionChestsSettings>();
  _sessionChestsEnabled = settings && settings->Enabled;
  RootGameplayRefreshableViewModel::OnEnabled();
}

void QuestsProgramHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                                core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  // Matches ChallengeRewardWaits, which gives false before it looks at the challenges when both
  // switches are off, so their changes would not matter then.
  if (ChallengesOn(_serverSettings->Get<ChallengesSettings>().get())) {
    if (const auto* challenges = user.Challenges()) subscriber.Enable(challenges->OnChanged);
  }
  if (const auto* programs = user.LoyaltyPrograms()) subscriber.Enable(programs->OnChanged);
  if (const auto* chests = user.SessionChests()) subscriber.Enable(chests->OnChanged);
}

void QuestsProgramHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The private helpers call User() without a check of their own and rely on this return. The
  // properties keep their last values.
  if (!model.HasUser()) return;
  const int32_t rewards = LoyaltyRewardCount(model);
  const bool chest = SessionChestWaits(model);
  const auto challenges = _serverSettings->Get<ChallengesSettings>();
  LoyaltyProgramCount.Set(rewards);
  // The icon and a non-zero counter exclude each other: 2 rewards hide the icon, 0 rewards show it
  // if the challenges are enabled.
  ShowDailyChallangeIcon.Set(challenges && challenges->Enabled && rewards < 1);
  // The challenges are walked only when neither a loyalty reward nor a chest has already raised
  // the marker.
  ShowRewardMarker.Set(rewards > 0 || chest || ChallengeRewardWaits(model));
}

int32_t QuestsProgramHudButtonViewModel::LoyaltyRewardCount(
    const IGameplayModelReadonly& model) const {
  // The qualified name is needed: inside the class the plain one finds this one-argument member
  // and hides the free function.
  return ::game::LoyaltyRewardCount(model, *_static);
}

bool QuestsProgramHudButtonViewModel::SessionChestWaits(const IGameplayModelReadonly& model) const {
  if (!_sessionChestsEnabled) return false;
  const auto* normalization = model.User().Normalization();
  // The chest is judged at the user's normalized time, not the clock's; without normalization a
  // default DateTime is passed.
  return CanOpenSessionChest(model, *_static,
                             normalization ? normalization->Time() : base::DateTime());
}

bool QuestsProgramHudButtonViewModel::ChallengeRewardWaits(
    const IGameplayModelReadonly& model) const {
  if (!ChallengesOn(_serverSettings->Get<ChallengesSettings>().get())) return false;
  const auto* challenges = model.User().Challenges();
  if (!challenges) return false;
  const ISpScenesWrapperReadonly* scenes = ButtonScenes(model);
  // Absent scenes count as being outside the sector, which leaves the build challenges out.
  const bool inSector = scenes && scenes->IsSectorCurrent();
  // Kept in a local so that begin and end come from the same container, even if All() builds a new
  // one for each call.
  const auto all = challenges->All();
  return std::any_of(all.begin(), all.end(), [inSector](const std::shared_ptr<Challenge>& c) {
    if (!c || (!inSector && c->IsBuild())) return false;
    // A challenge in no decided state has nothing to claim.
    return c->TryIsCompleted().value_or(false) && !c->IsRewardTaken;
  });
}

}  // namespace game
