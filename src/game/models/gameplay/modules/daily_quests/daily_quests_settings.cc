/*
 * Supplies the out-of-class definitions that let DailyQuestsSettings work as a setting record.
 */
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::DailyQuestsSettings);
