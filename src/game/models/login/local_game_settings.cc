/*
 * Supplies the single out-of-line definition for the record its header only declares.
 */
#include "game/models/login/local_game_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::LocalGameSettings);
