/*
 * Emits the JSON code for ChallengesSection, which its header only declares.
 */
#include "apps/local_server/challenge_records.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(local_server::ChallengesSection);
