#include "game/models/login/sign_in_settings.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SignInSettings);
