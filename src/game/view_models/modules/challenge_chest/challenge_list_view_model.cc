/*
 * Selects the player's challenges that a tab lists and puts their ids in display order.
 * ListedChallengeIds filters the model's challenges and passes them to SortedChallengeIds, which
 * takes rewards from the static data and progress from ChallengeExtension. Only ids leave this
 * code, so a caller holds no pointer into the model. The remaining functions give the countdown
 * for an empty list and the subscription that triggers a refresh.
 */
#include "game/view_models/modules/challenge_chest/challenge_list_view_model.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"

namespace game {
// The entries must not be null, as they are dereferenced unchecked; ListedChallengeIds drops null
// ones beforehand.
std::vector<int32_t> SortedChallengeIds(const std::vector<const Challenge*>& challenges,
                                        const IStaticDataService& statics, bool visitBeforeKill) {
  struct Keyed {
    int32_t id;
    bool completed;
    bool visit;
    bool crystals;
    double ratio;
    std::optional<int32_t> points;
  };
  const auto data = statics.Data();
  const StaticChallengesData* types = data && data->Challenges ? &*data->Challenges : nullptr;
  std::vector<Keyed> keyed;
  keyed.reserve(challenges.size());
  for (const Challenge* challenge : challenges) {
    // Without static data or a matching row, the challenge stays in the list but ranks as having
    // no crystals and no points.
    const auto type = types ? types->Find(challenge->TypeId) : nullptr;
    const auto progress = ChallengeExtension::Progress(*challenge);
    // A missing pair or a required part of 0 gives ratio 0, which avoids a division by zero; 3 of
    // 4 gives 0.75.
    const double ratio =
        progress && progress->second > 0 ? progress->first / progress->second : 0.0;
    // An unknown completion state counts as not completed. With `visitBeforeKill` off, the visit
    // key is false everywhere and decides nothing.
    keyed.push_back({challenge->Id, challenge->TryIsCompleted().value_or(false),
                     visitBeforeKill && challenge->IsVisit(),
                     type && type->Reward.Crystals.has_value(), ratio,
                     type ? type->Reward.ChallengePoints : std::nullopt});
  }
  // Each key decides only when all earlier ones are equal. Two entries without points compare
  // false both ways, as a strict ordering requires, and the stable sort keeps their order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.completed != b.completed) return a.completed;
    if (a.visit != b.visit) return a.visit;
    if (a.crystals != b.crystals) return a.crystals;
    if (a.ratio != b.ratio) return a.ratio > b.ratio;
    if (a.points.has_value() != b.points.has_value()) return a.points.has_value();
    return a.points.has_value() && *a.points > *b.points;
  });
  std::vector<int32_t> ids;
  ids.reserve(keyed.size());
  for (const Keyed& entry : keyed) ids.push_back(entry.id);
  return ids;
}

double SecondsToNextUtcMidnight(base::DateTime now) {
  // At 22:30 this gives 5400; exactly at midnight it gives a full day, 86400, not 0.
  return ((now.Date() + base::TimeSpan::FromDays(1)) - now).TotalSeconds();
}

std::vector<int32_t> ListedChallengeIds(const IGameplayModelReadonly& model,
                                        const std::function<bool(const Challenge&)>& listed,
                                        const IStaticDataService& statics, bool visitBeforeKill) {
  const auto* challenges = PlayerChallenges(model);
  // `all` must outlive the sort, because `kept` holds raw pointers to its elements.
  const auto all = challenges ? challenges->All() : std::vector<std::shared_ptr<Challenge>>();
  std::vector<const Challenge*> kept;
  for (const auto& challenge : all) {
    if (challenge && listed(*challenge)) kept.push_back(challenge.get());
  }
  return SortedChallengeIds(kept, statics, visitBeforeKill);
}

void SubscribeToChallengeList(GameplayRefreshableViewModelSubscriber& subscriber,
                              const IGameplayModelReadonly& model) {
  // When the model has no player challenges, nothing is subscribed.
  if (const auto* challenges = PlayerChallenges(model)) subscriber.Enable(challenges->OnChanged);
}

}  // namespace game
