#include "apps/local_server/world.h"

#include "json/record_define.h"

// An account's contract, compiled once, here.
JSON_RECORD_DEFINE(local_server::Account);
