#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticUserSceneData);
