/*
 * Defines, in one source file, the setting record code for AppRateSettings.
 */
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::AppRateSettings);
