/*
 * Moves one faction's record between three marks: GainReputation raises the reputation and sets
 * title and stars from it, and ClaimReward pulls the claimed reputation up towards it.
 * EnsureCanClaimReward throws when there is nothing to claim, while ClaimReward just warns, so a
 * caller that needs an error runs the check first. The static steps are read afresh through Meta
 * on each call.
 */
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {

ISpFactionWrapperReadonly::ISpFactionWrapperReadonly(IGameplayModel& model,
                                                     std::shared_ptr<UserFaction> faction)
    : GameplayWrapper(model), _faction(std::move(faction)) {
  // Checked before the child is made, because the child shares this record and the getters
  // dereference it unchecked.
  if (!_faction) throw base::ArgumentNullException("faction");
  _achievements = Add(std::make_shared<SpFactionAchievementsWrapper>(model, _faction));
}

const Faction& ISpFactionWrapperReadonly::Meta() const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("The static data is not loaded.");
  return _faction->Meta(*data);
}

void ISpFactionWrapperReadonly::EnsureCanClaimReward(FactionTitle title, int32_t stars) const {
  const std::string start =
      base::Format("Couldn't claim reward for [ {0} | {1} ] in [ {2} ] faction: ", ToString(title),
                   stars, ToString(Type()));
  if (static_cast<int32_t>(Title()) < static_cast<int32_t>(title) || Stars() < stars) {
    throw core::LogicException(
        0, start + base::Format("user has only [ {0} | {1} ].", ToString(Title()), Stars()));
  }
  const Faction& meta = Meta();
  // Compares the rewards the two reputations map to, not the numbers, so points gained without
  // reaching a different reward still count as already claimed.
  if (meta.Reward(Reputation()) == meta.Reward(ClaimedReputation())) {
    throw core::LogicException(
        0, start + base::Format("user already claimed reward for [ {0} ] reputation and there is "
                                "nothing new.",
                                ClaimedReputation()));
  }
}

void SpFactionWrapper::GainReputation(double points) {
  const Faction& meta = Meta();
  if (meta.Rewards.empty() || !meta.Rewards.back()) {
    throw core::LogicException(0, "Faction [ " + ToString(Type()) + " ] has no reputation steps.");
  }
  SpUserWrapper& user = Model().User();
  if (const auto* effects = user.Effects()) {
    effects->One(&Effect::ReputationIncrease).Affect(points);
  }
  // NaN would pass through min, trunc and clamp below, and converting it to an integer is
  // undefined.
  if (std::isnan(points)) return;
  const double max = meta.Rewards.back()->Points;
  const double total = points + _faction->Reputation;
  // With a last step of 1000, a reputation of 950 and 100.5 points, total is 1050.5, 1000 is kept
  // and 50.5 goes to the hero; without a hero the excess is dropped.
  const double kept = std::min(total, max);
  _faction->Reputation = static_cast<int32_t>(
      std::clamp(std::trunc(kept), static_cast<double>(std::numeric_limits<int32_t>::min()),
                 static_cast<double>(std::numeric_limits<int32_t>::max())));
  _faction->Title = meta.Title(_faction->Reputation);
  _faction->Stars = meta.Stars(_faction->Reputation);
  if (total - max > 0) {
    if (const auto* hero = user.Hero()) (void)hero->Gain(total - max);
  }
}

void SpFactionWrapper::ClaimReward(FactionTitle title, int32_t stars) {
  const Faction& meta = Meta();
  std::shared_ptr<const FactionReputationReward> last;
  for (const auto& step : meta.Rewards) {
    if (!step) continue;
    // A step counts when its points lie above the claimed mark and at or below the reputation:
    // claimed 100 and reputation 350 leave steps 200 and 300, but not 100 or 400.
    if (step->Points <= _faction->ClaimedReputation || step->Points > _faction->Reputation) {
      continue;
    }
    if (step->Title == title && stars < step->Stars) break;
    last = step;
  }
  if (!last) {
    static logging::ILog& log = logging::LogManager::GetLogger("SpFactionWrapper");
    log.Warn(base::Format("No reputation step of [ {0} | {1} ] is left to claim in [ {2} ].",
                          ToString(title), stars, ToString(Type())));
    return;
  }
  // One assignment claims the skipped steps below it too, which relies on the steps being listed
  // by rising points, as does the cap in GainReputation.
  _faction->ClaimedReputation = last->Points;
}

}  // namespace game
