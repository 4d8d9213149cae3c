/*
 * Defines the JSON record code that the header only declares for UserPreliminaryData.
 */
#include "game/models/gameplay/preliminary/user_preliminary_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserPreliminaryData);
