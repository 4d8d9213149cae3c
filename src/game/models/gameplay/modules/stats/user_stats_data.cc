/*
 * Supplies the JSON record definition that the header declares for UserStatsData.
 */
#include "game/models/gameplay/modules/stats/user_stats_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserStatsData);
