/*
 * Defines the JSON record code that the header only declares.
 */
#include "apps/local_server/daily_quest_records.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(local_server::DailyQuestsSection);
