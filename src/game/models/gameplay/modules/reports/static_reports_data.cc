/*
 * Defines the JSON record code that StaticReportsData's header only declares.
 */
#include "game/models/gameplay/modules/reports/static_reports_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticReportsData);
