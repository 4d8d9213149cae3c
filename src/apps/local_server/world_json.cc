#include "apps/local_server/world.h"

#include "json/record_define.h"

// The world's contract, compiled once, here (its accounts': world_account_json.cc).
JSON_RECORD_DEFINE(local_server::World);
