/*
 * Defines the JSON parts of two records that nest in each other through QuestionOption.
 */
#include "game/models/login/auth_action_dto.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::AskQuestionParams);

JSON_RECORD_DEFINE(game::DeviceAuthAction);
