/*
 * Defines the record functions that the BankSettings header only declares.
 */
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::BankSettings);
