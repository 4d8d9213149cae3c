/*
 * Defines the setting record code that the header only declares for the saved queue.
 */
#include "game/models/gameplay/preliminary/preliminary_actions_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::PreliminaryActionsSettings);
