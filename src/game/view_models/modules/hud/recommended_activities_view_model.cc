/*
 * Ranks the player's unfinished challenges and shows the best one. Refresh turns each challenge
 * into a Candidate, sorts them with RecommendedBefore and publishes the first. _recommendedId ties
 * the parts together: Refresh writes it, Subscribe narrows the challenge event to it, and
 * OnOpenChallenge passes it to the form. It also lets Refresh tell a folded panel that must stay
 * folded from a new recommendation that unfolds it.
 */
#include "game/view_models/modules/hud/recommended_activities_view_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"

namespace game {
namespace {

// One unfinished challenge with its sort keys worked out once, before sorting.
struct Candidate {
  std::shared_ptr<Challenge> challenge;
  int32_t activityOrder = 0;
  std::optional<int32_t> points;
  ChallengeExtension::ProgressPair progress;
  double ratio = 0;  // NaN for 0 of 0
};

// Activity order ascending, then points ascending with none first, then the progress ratio
// descending with a ratio that is no number after every number.
bool RecommendedBefore(const Candidate& a, const Candidate& b) {
  if (a.activityOrder != b.activityOrder) return a.activityOrder < b.activityOrder;
  // A challenge without points comes before one with 5, and 5 comes before 10.
  if (a.points != b.points) return !a.points || (b.points && *a.points < *b.points);
  // NaN needs its own step because it compares false with every number, which would make it look
  // equal to both 0.2 and 0.8 and break the consistent order std::stable_sort requires. Here 0.8
  // precedes 0.2, both precede NaN, and two NaN ratios tie.
  const bool aNumber = !std::isnan(a.ratio);
  const bool bNumber = !std::isnan(b.ratio);
  if (aNumber != bNumber) return aNumber;
  return aNumber && a.ratio > b.ratio;
}

}  // namespace

void RecommendedActivitiesViewModel::OnClick() {
  // While folded, Refresh skips the texts of an unchanged recommendation, so they may be out of
  // date when the panel unfolds.
  if (!IsEnabled.Value()) MarkAsDirty();
  IsEnabled.Set(!IsEnabled.Value());
}

void RecommendedActivitiesViewModel::OnOpenChallenge() {
  std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm, _recommendedId)
      ->Open();
}

void RecommendedActivitiesViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                               core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const ISpScenesWrapperReadonly* scenes = model.User().Scenes()) {
    subscriber.Enable(scenes->OnChanged);
  }
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  if (!challenges) return;
  subscriber.Enable(challenges->OnChanged);
  // Before the first recommendation there is no id to filter by. The lambda keeps its own copy of
  // the id, so a new recommendation takes effect here only after subscribing again.
  if (_recommendedId) {
    subscriber.Enable(challenges->OnChallengeChanged,
                      [id = *_recommendedId](const std::shared_ptr<const Challenge>& changed) {
                        return changed && changed->Id == id;
                      });
  }
}

void RecommendedActivitiesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  if (!scenes || !scenes->Current()) return;
  const auto settings = _serverSettings->Get<ChallengesSettings>();
  if (!settings || !settings->NewDailyChallengesEnabled) {
    FeatureEnabled.Set(false);
    return;
  }
  FeatureEnabled.Set(true);

  const auto data = _static->Data();
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  std::vector<Candidate> candidates;
  // If the challenges or their static data are absent, the list stays empty and the panel is
  // folded below.
  if (challenges && data && data->Challenges) {
    for (const auto& challenge : challenges->All()) {
      // A challenge in no decided state is not completed.
      if (!challenge || challenge->TryIsCompleted().value_or(false)) continue;
      // A type the static data lacks is left out.
      const auto type = data->Challenges->Find(challenge->TypeId);
      if (!type) continue;
      Candidate candidate{.challenge = challenge,
                          .activityOrder = type->ActivityOrder,
                          .points = type->Reward.ChallengePoints,
                          .progress = ChallengeExtension::Progress(*challenge)
                                          .value_or(ChallengeExtension::ProgressPair{0, 0})};
      // Progress of 3 of 4 gives 0.75. A challenge without progress got 0 of 0 above, so its ratio
      // is NaN and it goes last among equals in order and points.
      candidate.ratio = candidate.progress.first / candidate.progress.second;
      candidates.push_back(std::move(candidate));
    }
  }
  // The stable sort keeps full ties in the model's order, so the recommendation does not flip
  // between them from one refresh to the next.
  std::stable_sort(candidates.begin(), candidates.end(), RecommendedBefore);
  if (candidates.empty()) {
    IsEnabled.Set(false);
    return;
  }
  const Candidate& first = candidates.front();
  const int32_t id = first.challenge->Id;
  // The same challenge on a folded panel: the player folded it, so it is left alone. At first
  // _recommendedId is empty and equals no id, so the first recommendation always passes.
  if (_recommendedId == id && !IsEnabled.Value()) return;
  IsEnabled.Set(true);
  Message.Set(ChallengeExtension::LocalizedName(*first.challenge, *_static, *_localization));
  ProgressCurrent.Set(first.progress.first);
  ProgressMax.Set(first.progress.second);
  ProgressText.Set(base::Format("{0}/{1}", first.progress.first, first.progress.second));
  // Subscribe must run again to filter by the new id. The id is stored first, so the refresh that
  // follows finds it unchanged and does not ask for another.
  if (_recommendedId != id) {
    _recommendedId = id;
    MarkAsDirtyAndResubscribe();
  }
}

}  // namespace game
