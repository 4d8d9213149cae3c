/*
 * Supplies the JSON definitions for the build, craft, kill and visit templates, nested records
 * included. They pair with the JSON_RECORD_DECL lines in the header, so a record added to one of
 * these kinds needs its own line here as well.
 */
#include "game/models/gameplay/modules/challenges/challenge_types.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BuildChallengeRequirement);
JSON_RECORD_DEFINE(game::BuildChallengeGoalType);
JSON_RECORD_DEFINE(game::BuildChallengeGoalType::Object);
JSON_RECORD_DEFINE(game::BuildChallengeType);
JSON_RECORD_DEFINE(game::CraftChallengeRequirement);
JSON_RECORD_DEFINE(game::CraftChallengeGoalType);
JSON_RECORD_DEFINE(game::CraftChallengeGoalType::Item);
JSON_RECORD_DEFINE(game::CraftChallengeType);
JSON_RECORD_DEFINE(game::KillChallengeRequirement);
JSON_RECORD_DEFINE(game::KillChallengeGoalType);
JSON_RECORD_DEFINE(game::KillChallengeGoalType::Entry);
JSON_RECORD_DEFINE(game::KillChallengeType);
JSON_RECORD_DEFINE(game::VisitChallengeRequirement);
JSON_RECORD_DEFINE(game::VisitChallengeGoalType);
JSON_RECORD_DEFINE(game::VisitChallengeGoalType::Location);
JSON_RECORD_DEFINE(game::VisitChallengeType);
