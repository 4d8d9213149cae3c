/*
 * Supplies the out-of-line record definition for the RatingSettings section of the settings.
 */
#include "game/models/gameplay/modules/rating/rating_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::RatingSettings);
