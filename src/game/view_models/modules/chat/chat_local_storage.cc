/*
 * Registers the chat strip's switch record with the settings store.
 */
#include "game/view_models/modules/chat/chat_local_storage.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::ChatLocalStorage);
