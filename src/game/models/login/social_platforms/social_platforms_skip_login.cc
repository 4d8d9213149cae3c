#include "game/models/login/social_platforms/social_platforms_skip_login.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SocialPlatformsSkipLogin);
