#include "game/models/gameplay/modules/alliances/user_alliance_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAllianceData);
