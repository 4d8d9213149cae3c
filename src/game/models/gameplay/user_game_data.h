#pragma once

// The records of the player's state that the user envelope carries.
//
// UserGameData is the server's record of the player's whole state: its revision, the time up to
// which it has been normalized, and one part per game module. The client keeps one instance for
// the signed-in player and merges every later full copy into it in place (Update), so every part
// that both sides have stays the same object. Used under the composite model's edit guard.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "game/models/common/opaque_record.h"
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
#include "json/record.h"

namespace game {

class SpUserWrapper;

enum class UserPartialUpdateResult : int32_t {
  Default = 0,
  NormalizationRequired = 1,
};

struct UserGameData final {
  int64_t Revision = 0;                                        // "r"
  std::shared_ptr<UserAccountData> AccountData;                // "cc"
  std::shared_ptr<UserCommonData> CommonData;                  // "cd"
  std::shared_ptr<UserMapData> MapData;                        // "md"
  std::shared_ptr<UserSceneData> SceneData;                    // "sd"
  std::shared_ptr<UserHeroData> HeroData;                      // "ac"
  std::shared_ptr<UserCraftingData> CraftingData;              // "cr"
  std::shared_ptr<UserInventoryData> InventoryData;            // "in"
  std::shared_ptr<UserInventoriesData> InventoriesData;        // "ii"
  std::shared_ptr<UserGameSettingsData> GameSettingsData;      // "gs"
  std::shared_ptr<UserBankStorageData> BankStorageData;        // "bs"
  std::shared_ptr<UserTransactionsData> TransactionsData;      // "td"
  std::shared_ptr<UserOffersData> OffersData;                  // "od"
  std::shared_ptr<UserEffectData> EffectData;                  // "ef"
  std::shared_ptr<UserStatsData> StatsData;                    // "st"
  std::shared_ptr<UserPreliminaryData> PreliminaryData;        // "pd"
  std::shared_ptr<UserWizardData> WizardData;                  // "wz"
  std::shared_ptr<UserNewsData> NewsData;                      // "nd"
  std::shared_ptr<UserDailyQuestData> DailyQuestData;          // "dq"
  std::shared_ptr<UserLoyaltyProgramData> LoyaltyProgramData;  // "lp"
  std::shared_ptr<UserOpenedFormsData> OpenedFormsData;        // "of"
  std::shared_ptr<UserAbTestData> AbTestData;                  // "ab"
  std::shared_ptr<UserTransportData> TransportData;            // "tr"
  std::shared_ptr<UserChatData> ChatData;                      // "z"
  std::shared_ptr<UserRatingData> RatingData;                  // "rd"
  std::shared_ptr<UserReportsData> ReportsData;                // "nf"
  std::shared_ptr<UserChallengesData> ChallengesData;          // "ch"
  std::shared_ptr<UserRaidsData> RaidsData;                    // "ra"
  std::shared_ptr<UserAdsData> AdsData;                        // "ad"
  std::shared_ptr<UserAllianceData> AllianceData;              // "ld"
  std::shared_ptr<UserSkillsData> SkillsData;                  // "sk"
  std::shared_ptr<UserFactionsData> Factions;                  // "fc"
  std::shared_ptr<UserAdventureQuestsData> AdventureQuests;    // "aq"
  std::shared_ptr<UserSessionChestsData> SessionChestsData;    // "sc"
  std::shared_ptr<UserBanData> Ban;                            // "bn"
  base::DateTime NormalizationTime;                            // "t", written after every field
  std::shared_ptr<StatefulRandom> Random;                      // "v", after "t"

  // Merges a full incoming copy in place; the parts of `other` are moved out of it. The revision,
  // the normalization time and the random generator (the incoming object) are taken; the parts are
  // merged in declaration order (present on both sides: merged into the held object; otherwise the
  // incoming one, absent or not, is taken), and NewsData, PreliminaryData, OpenedFormsData and
  // AbTestData are replaced by the incoming references. A part of TransactionsData, DailyQuestData
  // or ReportsData that comes or goes tells its module. A throw stops the merge where it is.
  void Update(SpUserWrapper& user, UserGameData& other);
  // Takes `revision`; NormalizationRequired when the reply carried a normalization time.
  UserPartialUpdateResult UpdatePartial(int64_t revision,
                                        std::optional<base::DateTime> normalizationTime) noexcept {
    Revision = revision;
    return normalizationTime ? UserPartialUpdateResult::NormalizationRequired
                             : UserPartialUpdateResult::Default;
  }
  // The revision and the normalization time, then the parts in the hash's own order
  // (InventoriesData, StatsData, PreliminaryData and DailyQuestData are left out).
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserGameData, JF(Revision, "r"), JF(AccountData, "cc"), JF(CommonData, "cd"),
                   JF(MapData, "md"), JF(SceneData, "sd"), JF(HeroData, "ac"),
                   JF(CraftingData, "cr"), JF(InventoryData, "in"), JF(InventoriesData, "ii"),
                   JF(GameSettingsData, "gs"), JF(BankStorageData, "bs"),
                   JF(TransactionsData, "td"), JF(OffersData, "od"), JF(EffectData, "ef"),
                   JF(StatsData, "st"), JF(PreliminaryData, "pd"), JF(WizardData, "wz"),
                   JF(NewsData, "nd"), JF(DailyQuestData, "dq"), JF(LoyaltyProgramData, "lp"),
                   JF(OpenedFormsData, "of"), JF(AbTestData, "ab"), JF(TransportData, "tr"),
                   JF(ChatData, "z"), JF(RatingData, "rd"), JF(ReportsData, "nf"),
                   JF(ChallengesData, "ch"), JF(RaidsData, "ra"), JF(AdsData, "ad"),
                   JF(AllianceData, "ld"), JF(SkillsData, "sk"), JF(Factions, "fc"),
                   JF(AdventureQuests, "aq"), JF(SessionChestsData, "sc"), JF(Ban, "bn"),
                   JP(NormalizationTime, "t"), JP(Random, "v"));
};

}  // namespace game
