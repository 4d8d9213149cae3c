#include "game/models/login/commands/sign_in_reply_settings.h"

#include <utility>

#include "core/models/settings/setting_markers.h"
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/rating/user_rating_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"

namespace game {

// The walk decides by the records' markers and JSON members, which a forward declaration hides:
// with the reply's parts incomplete here it would pass over the player's settings (or walk the
// tables) without a word. The player's record only declares its parts, so they are included
// here; the walk itself refuses to build over a type only declared.
static_assert(json::Record<SignInResult>, "the walk needs the sign-in result's members");
static_assert(core::SettingSkipped<StaticData>, "the walk needs the tables' skip marker");

void PutSignInReplySettings(ServerSettingsService& settings,
                            std::shared_ptr<const SignInResultDto> reply) {
  settings.Put(std::move(reply));
}

}  // namespace game
