/*
 * Defines the setting record for AdventureQuestLocalStorage, declared in the header.
 */
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::AdventureQuestLocalStorage);
