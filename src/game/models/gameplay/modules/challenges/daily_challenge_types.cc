/*
 * Defines the JSON handling of the daily goal templates and their nested entries, and makes a
 * player's experience goal from its template. The definitions stand outside the namespace, which
 * is why their names are fully qualified.
 */
#include <memory>

#include "game/models/gameplay/modules/challenges/challenge_types.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_goals.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::DailyChallengeCollectGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeCollectGoalType::Resource);
JSON_RECORD_DEFINE(game::DailyChallengeKillGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeKillGoalType::Npc);
JSON_RECORD_DEFINE(game::DailyChallengeLootGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeLootGoalType::Chest);
JSON_RECORD_DEFINE(game::DailyChallengeCompleteGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeLearnBlueprintGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeGainXpGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeBeOnlineGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeOpenSessionChestGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeVisitGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeVisitGoalType::Location);
JSON_RECORD_DEFINE(game::DailyChallengeGoalType);
JSON_RECORD_DEFINE(game::DailyChallengeRequirement);
JSON_RECORD_DEFINE(game::DailyChallengeType);

namespace game {

// Every call makes a separate goal, so progress on one never shows in another or in the template.
// CompletedAmount keeps its default: an Amount of 500 gives a goal at 0 of 500.
std::shared_ptr<DailyChallengeGainXpGoal> DailyChallengeGainXpGoalType::New() const {
  auto goal = std::make_shared<DailyChallengeGainXpGoal>();
  goal->RequiredAmount = Amount;
  return goal;
}

}  // namespace game
