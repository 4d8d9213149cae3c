/*
 * Supplies the setting-record definitions for BillingSettings, which its header only declares.
 */
#include "game/models/gameplay/modules/transactions/billing_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::BillingSettings);
