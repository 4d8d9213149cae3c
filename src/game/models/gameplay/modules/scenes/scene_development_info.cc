/*
 * Compiles the JSON code that the header only declares for SceneDevelopmentInfo.
 */
#include "game/models/gameplay/modules/scenes/scene_development_info.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneDevelopmentInfo);
