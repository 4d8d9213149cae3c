#include "apps/local_server/social_records.h"

#include "json/record_define.h"

// ---- Raids ----

JSON_RECORD_DEFINE(local_server::RaidsSection);
