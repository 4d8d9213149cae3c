/*
 * Supplies the setting record definition for SupportState, declared in its header.
 */
#include "game/models/gameplay/modules/support/support_state.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SupportState);
