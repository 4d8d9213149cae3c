// The settings walk of the second third of the player's record parts, in the record's order
// (sign_in_reply_settings.cc walks the reply and leaves the parts' walks to this unit and its
// siblings): each part's walk is compiled where its header is included.

#include <memory>

#include "core/models/settings/object_settings_storage.h"
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/login/commands/sign_in_reply_settings_parts.h"

template SIGN_IN_PART_WALK(UserOffersData);
template SIGN_IN_PART_WALK(UserEffectData);
template SIGN_IN_PART_WALK(UserStatsData);
template SIGN_IN_PART_WALK(UserPreliminaryData);
template SIGN_IN_PART_WALK(UserWizardData);
template SIGN_IN_PART_WALK(UserNewsData);
template SIGN_IN_PART_WALK(UserDailyQuestData);
template SIGN_IN_PART_WALK(UserLoyaltyProgramData);
template SIGN_IN_PART_WALK(UserOpenedFormsData);
template SIGN_IN_PART_WALK(UserAbTestData);
template SIGN_IN_PART_WALK(UserTransportData);
