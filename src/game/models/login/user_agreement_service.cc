#include "game/models/login/user_agreement_service.h"

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::UserAgreementInfo);
