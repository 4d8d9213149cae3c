/*
 * Defines the JSON records declared for the chat's refresh exchange.
 */
#include "game/models/gameplay/modules/chat/chat_refresh.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::ChatRoomUpdate);
JSON_RECORD_DEFINE(game::ChatRefreshInput);
JSON_RECORD_DEFINE(game::ChatRefreshOutput);
