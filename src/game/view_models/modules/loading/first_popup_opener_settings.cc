/*
 * Expands the settings record's definition macro in this one source unit.
 */
#include "game/view_models/modules/loading/first_popup_opener_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::FirstPopupOpenerSettings);
