/*
 * Defines the setting record for the loyalty switches declared in the header.
 */
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::LoyaltyProgramSettings);
