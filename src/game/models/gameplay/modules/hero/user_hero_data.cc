#include "game/models/gameplay/modules/hero/user_hero_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserHeroData);
