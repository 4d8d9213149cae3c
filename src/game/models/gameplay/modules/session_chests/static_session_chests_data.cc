/*
 * Defines the JSON record code for the session chests' static section.
 */
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticSessionChestsData);
