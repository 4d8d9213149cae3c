#include "apps/local_server/social_records.h"

#include "json/record_define.h"

// The world's social records: its alliances, chat rooms and neighbours.
JSON_RECORD_DEFINE(local_server::AllianceRecord);
JSON_RECORD_DEFINE(local_server::ChatWorld);
JSON_RECORD_DEFINE(local_server::Neighbour);
