/*
 * Defines the setting record functions that the BadConnectionSettings header declares.
 */
#include "game/models/settings/bad_connection_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::BadConnectionSettings);
