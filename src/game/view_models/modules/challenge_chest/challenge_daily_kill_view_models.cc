/*
 * Fills the daily and kill cells from their challenges and decides which challenges each list
 * shows. Both cell refreshes throw on data they can't show, catch it themselves, log it and return
 * false. The daily cell also manages a tick subscription, because the time left to stay online
 * changes without any change in the model. The kill list depends on the new daily challenges
 * setting, which it reads anew at each question.
 */
#include "game/view_models/modules/challenge_chest/challenge_daily_kill_view_models.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"

namespace game {
namespace {

// Makes a missing pair an exception, so the callers' catch handles it like other bad data and the
// code after the call can rely on both numbers.
ChallengeExtension::ProgressPair RequiredProgress(
    std::optional<ChallengeExtension::ProgressPair> p) {
  if (!p) throw std::invalid_argument("a goal without a progress pair");
  return *p;
}

}  // namespace

bool ItemDailyChallengeViewModel::RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const Challenge& challenge) {
  (void)guard;
  try {
    if (!challenge.Daily) throw std::invalid_argument("not a daily challenge");
    const DailyChallenge& daily = *challenge.Daily;
    Title.Set(ChallengeExtension::LocalizedName(challenge, *Static, *Localization));
    DailyType.Set(static_cast<int32_t>(ChallengeExtension::IconTypeId(daily)));
    // IconId is written only for a collect goal with a first resource; other goals leave its value
    // as it was.
    if (daily.IsCollect() && !daily.Goal->Collect->Resources.empty() &&
        daily.Goal->Collect->Resources.front()) {
      IconId.Set(static_cast<int32_t>(daily.Goal->Collect->Resources.front()->TypeId));
    }
    const auto [done, required] = RequiredProgress(ChallengeExtension::Progress(daily));
    ProgressCurrent.Set(done);
    ProgressMax.Set(required);
    const bool completed = challenge.TryIsCompleted().value_or(false);
    // Plain numbers serve the goals without a clock, and a disabled cell too, which gets no tick
    // to keep a countdown current. The cast prints the required amount whole: 3 of 5 reads "3/5".
    if (!daily.IsBeOnline() || !Enabled()) {
      ProgressText.Set(base::Format("{0}/{1}", done, static_cast<int64_t>(required)));
    } else if (completed) {
      // The required time stands on both sides, so a reached goal shows as full whatever the
      // counted amount is.
      const std::string total = Localization->LocalizeTime(daily.Goal->BeOnline->RequiredAmount,
                                                           core::DateFormatSize::One, false);
      ProgressText.Set(base::Format("{0}/{0}", total));
    } else {
      ProgressText.Set(Localization->LocalizeTime(ChallengeExtension::LeftTime(daily),
                                                  core::DateFormatSize::Two, false));
    }
    // The stay-online text counts down on the normalization tick until the goal is reached.
    if (Enabled() && daily.IsBeOnline() && !completed) {
      Subscriber.EnableOnNormalized(guard);
    } else {
      Subscriber.DisableOnNormalized();
    }
    return true;
  } catch (const std::exception&) {
    Log().Error("Can't refresh challenge", std::current_exception());
    return false;
  }
}

// Serves both kinds the list can hold: what is not a kill must be a visit with a goal, or the
// refresh fails. Progress is taken before any member is set, so a goal without it leaves the
// former title, icon and numbers in place.
bool ChallengeKillItemViewModel::RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                                                  const Challenge& challenge) {
  (void)guard;
  try {
    ChallengeExtension::ProgressPair progress;
    if (challenge.IsKill()) {
      if (!challenge.Kill->Goal) throw std::invalid_argument("a kill challenge without a goal");
      progress = ChallengeExtension::Progress(*challenge.Kill->Goal);
      Title.Set(ChallengeExtension::LocalizedName(challenge, *Static, *Localization));
      IconId.Set(static_cast<int32_t>(AdventureChallengeIconType::Kill));
    } else {
      if (!challenge.Visit || !challenge.Visit->Goal) {
        throw std::invalid_argument("neither a kill nor a visit challenge");
      }
      // A visit goal may have no progress pair, hence the check that the kill branch doesn't need.
      progress = RequiredProgress(ChallengeExtension::Progress(*challenge.Visit->Goal));
      Title.Set(ChallengeExtension::LocalizedName(*challenge.Visit->Goal, *Static, *Localization));
      IconId.Set(static_cast<int32_t>(AdventureChallengeIconType::Visit));
    }
    ProgressCurrent.Set(progress.first);
    ProgressMax.Set(progress.second);
    ProgressText.Set(
        Localization->LocalizeFormat(TaskProgressKey, progress.first, progress.second));
    return true;
  } catch (const std::exception&) {
    Log().Error("Can't refresh challenge", std::current_exception());
    return false;
  }
}

bool DailyChallengeViewModel::Lists(const Challenge& challenge) const {
  return challenge.IsDaily() && !challenge.IsRewardTaken;
}

std::shared_ptr<const ChallengesSettings> ChallengeKillViewModel::Settings() const {
  return _serverSettings->Get<ChallengesSettings>();
}

// A kill challenge with its reward taken is listed in the old mode and dropped in the new one. A
// visit with its reward taken is listed in neither, and an open visit only in the old mode.
bool ChallengeKillViewModel::Lists(const Challenge& challenge) const {
  const bool newMode = NewDailyChallengesOn(*_serverSettings);
  if (challenge.IsKill()) return !newMode || !challenge.IsRewardTaken;
  return !newMode && challenge.IsVisit() && !challenge.IsRewardTaken;
}

// Follows the same setting as Lists: the order between the kinds matters only in the mode that
// lists visits.
bool ChallengeKillViewModel::VisitBeforeKill() const {
  return !NewDailyChallengesOn(*_serverSettings);
}

}  // namespace game
