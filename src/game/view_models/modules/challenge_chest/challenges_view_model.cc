/*
 * Runs the challenge chest panel: it creates four tab providers, turns their records into buttons
 * and keeps the chest, progress and countdown texts current. Create must run first, because the
 * other methods dereference the provider slots. Set then fills Tabs and selects one through
 * OnTabClick, which remembers the button and its index for the countdown. Refresh rereads the
 * model and rewrites just the buttons whose provider reports a change. Provider position,
 * ChallengeTabId value and button index have to agree, since they are used interchangeably as
 * indexes.
 */
#include "game/view_models/modules/challenge_chest/challenges_view_model.h"

#include <exception>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on the first call and the reference is reused afterwards.
logging::ILog& PanelLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ChallengesViewModel");
  return log;
}

// The name of the reward chest type; empty when the static data lacks it.
std::string RewardChestName(int32_t typeId, const IStaticDataService& statics,
                            core::ILocalization& localization) {
  // The try covers both the type lookup and the localization, so a standard exception from either
  // costs the panel its chest name but not the rest of the refresh.
  try {
    const auto chest =
        RewardChestTypeIdExtensions::AsType(static_cast<RewardChestTypeId>(typeId), statics);
    const auto key = chest ? LocalizedText::ToText(chest->Name) : std::nullopt;
    return key ? localization.Localize(*key) : std::string();
  } catch (const std::exception& e) {
    PanelLog().Warn(base::Format("Reward chest {0} has no name: {1}", typeId, e.what()));
    return std::string();
  }
}

}  // namespace

std::shared_ptr<ChallengesViewModel> ChallengesViewModel::Create() {
  // The constructor is protected, so std::make_shared can't reach it and the object is created
  // with new inside this member.
  auto panel = std::shared_ptr<ChallengesViewModel>(new ChallengesViewModel());
  // Each call of `handler` makes a separate callback for one provider. It holds the panel weakly,
  // because the panel owns the providers that store the callbacks; a strong pointer would form a
  // cycle and keep the panel alive.
  const auto handler = [weak = std::weak_ptr<ChallengesViewModel>(panel)]() {
    return [weak](const std::shared_ptr<core::ISelectable>& tab) {
      if (const auto self = weak.lock()) self->OnTabClick(tab);
    };
  };
  core::ILocalization& localization = *panel->_localization;
  // The choice is made once, here. Both daily providers return the same tab id, so the other
  // methods need not know which one sits in slot 0.
  if (NewDailyChallengesOn(*panel->_serverSettings)) {
    panel->_tabProviders[0] = std::make_unique<TabDailyDataProvider>(handler(), localization);
  } else {
    panel->_tabProviders[0] = std::make_unique<OldDailyTabDataProvider>(handler(), localization);
  }
  panel->_tabProviders[1] = std::make_unique<CraftTabDataProvider>(handler(), localization);
  panel->_tabProviders[2] = std::make_unique<KillTabDataProvider>(handler(), localization);
  panel->_tabProviders[3] = std::make_unique<BuildTabDataProvider>(handler(), localization);
  return panel;
}

// FormId is set on a copy, so the provider's own record stays without it and each push to a button
// has to come through here.
TabButtonViewModel::TabData ChallengesViewModel::TabRecord(size_t index) {
  TabButtonViewModel::TabData data = _tabProviders[index]->GetTabData();
  data.FormId = static_cast<int32_t>(_tabProviders[index]->Id());
  return data;
}

// Tabs must be filled before the selection, as the click needs a real button. For a kill challenge
// TabOf gives 2, so the third button is clicked.
void ChallengesViewModel::Set(const std::optional<int32_t>& challengeId) {
  std::vector<TabButtonViewModel::TabData> records;
  records.reserve(_tabProviders.size());
  for (size_t i = 0; i < _tabProviders.size(); ++i) records.push_back(TabRecord(i));
  core::CollectionSetterExtensions::Set(Tabs, records);
  int32_t index = 0;
  if (challengeId) {
    // The guard ends with this block, so it is no longer held when the click handler runs.
    auto guard = _guardService->ReadOrUseCurrent();
    index = TabOf(*guard.Model(), *challengeId);
  }
  if (index < Tabs.Count()) OnTabClick(Tabs.At(index));
}

// The order of the tests decides the tab for a challenge that passes more than one of them: build
// wins over kill, and kill over craft.
int32_t ChallengesViewModel::TabOf(const IGameplayModelReadonly& model, int32_t challengeId) {
  const auto* challenges = PlayerChallenges(model);
  const auto challenge = challenges ? challenges->One(challengeId) : nullptr;
  if (!challenge) return 0;
  if (challenge->IsBuild()) return static_cast<int32_t>(ChallengeTabId::Build);
  if (challenge->IsKill()) return static_cast<int32_t>(ChallengeTabId::Adventure);
  if (challenge->IsCraft()) return static_cast<int32_t>(ChallengeTabId::Craft);
  return static_cast<int32_t>(ChallengeTabId::Daily);
}

void ChallengesViewModel::OnTabClick(const std::shared_ptr<core::ISelectable>& tab) {
  if (!tab) return;
  // The old button is deselected before the new one is selected. In the other order, a click on
  // the tab already selected would leave it deselected.
  if (const auto last = _lastTab.lock()) last->SetSelected(false);
  tab->SetSelected(true);
  SelectedTabIndex.Set(tab->Id());
  _lastTab = tab;
  const int32_t id = tab->Id();
  // The sign is tested before the cast, since a negative id would turn into a huge size_t. An id
  // out of range keeps the previous description.
  if (id >= 0 && static_cast<size_t>(id) < _tabProviders.size()) {
    TabDescription.Set(_tabProviders[static_cast<size_t>(id)]->GetTabDescription());
  }
  MarkAsDirty();
}

// Without a player there is nothing to subscribe to.
void ChallengesViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  if (const auto* challenges = PlayerChallenges(*guard.Model())) {
    subscriber.Enable(challenges->OnChanged);
  }
}

void ChallengesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* challenges = PlayerChallenges(model);
  const int32_t required = challenges ? challenges->Chest().Points() : 0;
  const int32_t points = challenges ? challenges->Points() : 0;
  ChestName.Set(ChestNameText(model));
  BannerName.Set(base::Format(base::RuntimeFormat(BannerFormat), required));
  NeedProgress.Set(required);
  CurrentProgress.Set(points);
  // The slider stops at the chest's requirement while CurrentProgress keeps the real figure: 120
  // points of 100 give a slider of 100 and a progress of 120.
  CurrentSliderProgress.Set(points < required ? points : required);
  CurrentChestPoints.Set(required);
  for (size_t i = 0; i < _tabProviders.size(); ++i) {
    // The provider is refreshed first, even while Tabs is still empty. Its change is not lost
    // then, because Set later builds the buttons from the same stored records.
    if (_tabProviders[i]->Refresh(guard) && static_cast<int32_t>(i) < Tabs.Count()) {
      Tabs.At(static_cast<int32_t>(i))->Set(TabRecord(i));
    }
  }
  RefreshTimer(guard);
}

// Recomputes just the countdown; badges and points wait for a full Refresh.
void ChallengesViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  RefreshTimer(guard);
}

// A chest type set on the chest itself wins. Otherwise the type is looked up by the tier that the
// static data gives for this player, and a tier absent from the map yields an empty name.
std::string ChallengesViewModel::ChestNameText(const IGameplayModelReadonly& model) const {
  const auto* challenges = PlayerChallenges(model);
  if (!challenges) return std::string();
  const ISpChallengeChestWrapperReadonly& chest = challenges->Chest();
  if (const auto type = chest.RewardChestTypeId()) {
    return RewardChestName(static_cast<int32_t>(*type), *_static, *_localization);
  }
  const auto statics = _static->Data();
  if (!statics || !statics->Challenges) return std::string();
  ChallengeTierId tier{};
  try {
    tier = statics->Challenges->TierOf(model);
  } catch (const std::exception& e) {
    // The rest of the panel still refreshes.
    PanelLog().Warn(base::Format("No challenge tier holds the hero's level: {0}", e.what()));
    return std::string();
  }
  const auto byTier = chest.RewardChestsByTier();
  int32_t typeId = 0;
  if (!byTier.TryGetValue(static_cast<int32_t>(tier), typeId)) return std::string();
  return RewardChestName(typeId, *_static, *_localization);
}

std::string ChallengesViewModel::TimerText(const IGameplayModelReadonly& model) const {
  const auto* challenges = PlayerChallenges(model);
  // The selected index counts only while the remembered button is alive. Before the first
  // selection, or once that button is gone, the daily tab is assumed.
  const int32_t tab = _lastTab.lock() ? SelectedTabIndex.Value() : 0;
  if (tab == static_cast<int32_t>(ChallengeTabId::Daily)) {
    if (!challenges) return std::string();
    for (const auto& card : challenges->OldCards().All()) {
      if (!card || !card->WillBeAvailableAt) continue;
      // The first card that carries a time settles the result, and later cards are not looked at.
      // If that time has come, the text is empty.
      const double seconds = (*card->WillBeAvailableAt - _time->UtcNow()).TotalSeconds();
      return seconds > 0 ? _localization->LocalizeTime(seconds, core::DateFormatSize::Two, true)
                         : std::string();
    }
    return std::string();
  }
  if (tab == static_cast<int32_t>(ChallengeTabId::Adventure)) {
    if (challenges) {
      for (const auto& challenge : challenges->All()) {
        // One kill challenge in the list is enough to hide the countdown, which is shown while
        // there is none.
        if (challenge && challenge->IsKill()) return std::string();
      }
    }
    const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
    if (!normalization) return std::string();
    const base::DateTime time = normalization->Time();
    // Time left until the next midnight of the normalized clock. At 21:30 this is 2.5 hours, or
    // 9000 seconds; exactly at midnight it is a full day, 86400.
    const double seconds = ((time.Date() + base::TimeSpan::FromDays(1)) - time).TotalSeconds();
    return seconds >= 0 ? _localization->LocalizeTime(seconds, core::DateFormatSize::Two, false)
                        : std::string();
  }
  // The craft and build tabs have no countdown.
  return std::string();
}

// The empty text doubles as the off switch: with nothing to count down, the normalized updates
// that call RefreshOnNormalized are disabled. A later Refresh or tab change that yields a text
// enables them again.
void ChallengesViewModel::RefreshTimer(core::GuardRef<IGameplayModelReadonly> guard) {
  const std::string text = TimerText(*guard.Model());
  TabTimer.Set(text);
  if (text.empty()) {
    Subscriber.DisableOnNormalized();
  } else {
    Subscriber.EnableOnNormalized(guard);
  }
}

}  // namespace game
