/*
 * Defines the JSON record code that UserBanData declares in its header.
 */
#include "game/models/gameplay/modules/ban/user_ban_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserBanData);
