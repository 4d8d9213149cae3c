// The settings walk of the third third of the player's record parts, in the record's order
// (sign_in_reply_settings.cc walks the reply and leaves the parts' walks to this unit and its
// siblings): each part's walk is compiled where its header is included.

#include <memory>

#include "core/models/settings/object_settings_storage.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/rating/user_rating_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/login/commands/sign_in_reply_settings_parts.h"

template SIGN_IN_PART_WALK(UserChatData);
template SIGN_IN_PART_WALK(UserRatingData);
template SIGN_IN_PART_WALK(UserReportsData);
template SIGN_IN_PART_WALK(UserChallengesData);
template SIGN_IN_PART_WALK(UserRaidsData);
template SIGN_IN_PART_WALK(UserAdsData);
template SIGN_IN_PART_WALK(UserAllianceData);
template SIGN_IN_PART_WALK(UserSkillsData);
template SIGN_IN_PART_WALK(UserFactionsData);
template SIGN_IN_PART_WALK(UserAdventureQuestsData);
template SIGN_IN_PART_WALK(UserSessionChestsData);
template SIGN_IN_PART_WALK(UserBanData);
