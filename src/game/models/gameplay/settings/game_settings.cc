/*
 * Defines the record code that the header only declares for both settings types.
 */
#include "game/models/gameplay/settings/game_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::GameCommonSettings);
SETTING_RECORD_DEFINE(game::GameSettings);
