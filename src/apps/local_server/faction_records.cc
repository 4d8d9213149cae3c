/*
 * Holds the out-of-line JSON definition that FactionsSection's declaration in the header needs.
 */
#include "apps/local_server/faction_records.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(local_server::FactionsSection);
