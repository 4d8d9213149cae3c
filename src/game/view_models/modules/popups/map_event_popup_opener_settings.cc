/*
 * Defines the setting record at global scope, hence the qualified name.
 */
#include "game/view_models/modules/popups/map_event_popup_opener_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::MapEventPopupOpenerSettings);
