/*
 * Holds the out-of-line part of the scene switches' settings record.
 */
#include "game/models/gameplay/modules/scenes/scene_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SceneSettings);
