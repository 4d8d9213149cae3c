/*
 * Supplies the JSON definition that the header of UserNewsData only declares.
 */
#include "game/models/gameplay/modules/news/user_news_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserNewsData);
