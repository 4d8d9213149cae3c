/*
 * Defines the JSON code that the header only declares for UserAbTestData.
 */
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAbTestData);
