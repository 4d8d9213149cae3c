/*
 * Defines the settings record that switches session chests on or off.
 */
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SessionChestsSettings);
