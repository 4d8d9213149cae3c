/*
 * Supplies the definitions for the setting record that the header only declares.
 */
#include "game/models/gameplay/modules/scenes/sound_package_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SoundPackageSettings);
