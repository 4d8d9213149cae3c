/*
 * Defines the setting record functions that the NetworkFailoverSettings header declares.
 */
#include "game/models/settings/network_failover_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::NetworkFailoverSettings);
