/*
 * Supplies the reading side of the player record's JSON and folds its revision, normalization time
 * and many of its module parts into one 32-bit number. The two halves are independent: reading
 * builds a record from text, while the hash only looks at a record already held. The merge in
 * user_game_data_update.cc leans on reading when it fails, since it parses the record's former
 * JSON to put the held parts back.
 */
#include "game/models/gameplay/user_game_data.h"

#include "core/models/guards/hash.h"
#include "game/models/common/stateful_random.h"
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
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/record_define.h"

// The writes are compiled in user_game_data_write.cc: one unit of both was the build's slowest.
JSON_RECORD_DEFINE_READS(game::UserGameData);

namespace game {

// Chains the fields through core::Hash in one expression and leaves the record unchanged. Random,
// InventoriesData, StatsData, DailyQuestData and PreliminaryData take no part, although Update()
// does carry them over, so two records that differ only in, say, StatsData give the same result.
// Equal results therefore don't prove equal records, and 32 bits can also collide.
int32_t UserGameData::CalcHash() const {
  // The chain starts from Revision, so a copy with the same parts but another revision feeds
  // different input to the hash. A new part isn't picked up by itself: it needs its own With()
  // here, apart from its line in the merge. The sequence differs from the merge's, for example
  // RaidsData comes last here, so don't reorder one to match the other without checking how
  // core::Hash combines values.
  return core::Hash::Of(Revision)
      .With(NormalizationTime)
      .With(AccountData)
      .With(CommonData)
      .With(MapData)
      .With(SceneData)
      .With(HeroData)
      .With(CraftingData)
      .With(InventoryData)
      .With(GameSettingsData)
      .With(BankStorageData)
      .With(TransactionsData)
      .With(OffersData)
      .With(EffectData)
      .With(WizardData)
      .With(NewsData)
      .With(LoyaltyProgramData)
      .With(OpenedFormsData)
      .With(AbTestData)
      .With(TransportData)
      .With(ChatData)
      .With(RatingData)
      .With(ReportsData)
      .With(AdsData)
      .With(ChallengesData)
      .With(AllianceData)
      .With(SkillsData)
      .With(Factions)
      .With(AdventureQuests)
      .With(SessionChestsData)
      .With(Ban)
      .With(RaidsData);
}

}  // namespace game
