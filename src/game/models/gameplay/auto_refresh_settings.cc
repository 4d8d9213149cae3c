/*
 * Expands the setting-record macro for AutoRefreshSettings in one translation unit.
 */
#include "game/models/gameplay/auto_refresh_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::AutoRefreshSettings);
