/*
 * Supplies the record definitions that the settings header only declares.
 */
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::NormalizationSettings);
