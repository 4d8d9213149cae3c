/*
 * Holds the out-of-line JSON definition of the adventure quests section.
 */
#include "apps/local_server/adventure_quest_records.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(local_server::AdventureQuestsSection);
