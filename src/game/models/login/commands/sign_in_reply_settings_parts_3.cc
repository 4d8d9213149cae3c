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

template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserChatData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserRatingData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserReportsData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserChallengesData>&, core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserRaidsData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserAdsData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAllianceData>&, core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserSkillsData>&,
                                                core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserFactionsData>&, core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserAdventureQuestsData>&,
    core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(
    const std::shared_ptr<const game::UserSessionChestsData>&, core::ObjectSettingsStorage::Sink&);
template void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::UserBanData>&,
                                                core::ObjectSettingsStorage::Sink&);
