/*
 * Decides what the challenge chest tab buttons show. Each provider here keeps one button record
 * and a localized description made at construction, and its Refresh compares the player's model
 * with that record. A true result tells the panel to copy the record to the button again; false
 * means the button can stay as it is. The daily and kill providers look for completed challenges
 * with an unclaimed reward, while the card-based provider asks whether a card can be opened now.
 */
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"

namespace game {
TabButtonViewModel::TabData NewChallengeTabData(TabButtonViewModel::ClickHandler tabClick,
                                                core::ILocalization& localization,
                                                std::string_view headerKey) {
  TabButtonViewModel::TabData data;
  data.TabName = localization.Localize(headerKey);
  data.ForceShowMark = false;
  data.OnClick = std::move(tabClick);
  return data;
}

// Without a player there are no challenges, so the answer is false and `kind` is not called.
bool AnyRewardWaiting(const IGameplayModelReadonly& model,
                      const std::function<bool(const Challenge&)>& kind) {
  const auto* challenges = PlayerChallenges(model);
  if (!challenges) return false;
  const auto all = challenges->All();
  return std::any_of(all.begin(), all.end(), [&kind](const std::shared_ptr<Challenge>& c) {
    // The null test must come first, since `kind` takes a reference. A completion state that can't
    // be determined counts as not completed, so it raises no badge.
    return c && kind(*c) && !c->IsRewardTaken && c->TryIsCompleted().value_or(false);
  });
}

// Only a badge that is already on and stays on returns false. With `waiting` false the result is
// true even if HasReward was false before, so the button record is then written again.
bool RefreshRewardBadge(TabButtonViewModel::TabData& data, bool waiting) {
  if (waiting && data.HasReward) return false;
  data.ForceShowMark = false;
  data.HasReward = waiting;
  return true;
}

bool NewDailyChallengesOn(ServerSettingsService& settings) {
  const auto challenges = settings.Get<ChallengesSettings>();
  return challenges && challenges->NewDailyChallengesEnabled;
}

TabDailyDataProvider::TabDailyDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                           core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, HeaderKey)),
      _tabDescription(localization.Localize(DescriptionKey)) {}

bool TabDailyDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  return RefreshRewardBadge(
      _tabData, AnyRewardWaiting(*guard.Model(), [](const Challenge& c) { return c.IsDaily(); }));
}

KillTabDataProvider::KillTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                         core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, Header)),
      _tabDescription(localization.Localize(Description)) {}

bool KillTabDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // Read once per refresh, outside the lambda, so that one scan applies the same mode to each
  // challenge.
  const bool newMode = NewDailyChallengesOn(*_serverSettings);
  const bool waiting = AnyRewardWaiting(*guard.Model(), [newMode](const Challenge& c) {
    return c.IsKill() || (!newMode && c.IsVisit());
  });
  if (waiting == _tabData.HasReward) return false;
  _tabData.HasReward = waiting;
  return true;
}

OldDailyTabDataProvider::OldDailyTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                                                 core::ILocalization& localization)
    : _tabData(NewChallengeTabData(std::move(tabClick), localization, HeaderKey)),
      _tabDescription(localization.Localize(DescriptionKey)) {}

// Drives ForceShowMark rather than HasReward, because an openable card is no reward waiting for a
// claim. The scan stops at the first openable card, and a missing player gives false, which clears
// an earlier mark.
bool OldDailyTabDataProvider::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* challenges = PlayerChallenges(*guard.Model());
  bool openable = false;
  if (challenges) {
    for (const auto& card : challenges->OldCards().All()) {
      if (card && CanOpen(guard, *card)) {
        openable = true;
        break;
      }
    }
  }
  if (_tabData.ForceShowMark == openable) return false;
  _tabData.ForceShowMark = openable;
  return true;
}

// Treats the held cards as a ring in list order. With three cards, the one at position 1 looks at
// position 0, and the one at position 0 wraps to position 2.
bool OldDailyTabDataProvider::IsNextInTurn(core::GuardRef<IGameplayModelReadonly> guard,
                                           const DailyChallengeCard& card) {
  if (card.IsFirstEver()) return true;
  const auto* challenges = PlayerChallenges(*guard.Model());
  const auto cards = challenges ? challenges->OldCards().All()
                                : std::vector<std::shared_ptr<DailyChallengeCard>>();
  // Matches by Id, so the caller's card need not be the same object as the held one.
  const auto at = std::find_if(cards.begin(), cards.end(),
                               [&card](const auto& held) { return held && held->Id == card.Id; });
  // This exit also covers an empty list, where taking back() on the next step would be undefined.
  if (at == cards.end()) return false;
  const auto& before = at == cards.begin() ? cards.back() : *(at - 1);
  return before && before->IsOpened;
}

bool OldDailyTabDataProvider::CanOpen(core::GuardRef<IGameplayModelReadonly> guard,
                                      const DailyChallengeCard& card) {
  if (card.IsOpened || !IsNextInTurn(guard, card)) return false;
  // A card with no time needs no wait, and the test guards the dereference after it. A time equal
  // to now gives 0 seconds and passes; one second ahead gives 1 and fails.
  return !card.WillBeAvailableAt ||
         (*card.WillBeAvailableAt - base::DateTime::UtcNow()).TotalSeconds() <= 0;
}

}  // namespace game
