#pragma once

// The records of the player's state that the user envelope carries.
//
// UserGameData is the server's record of the player's whole state: its revision, the time up to
// which it has been normalized, and one part per game module. The client keeps one instance for
// the signed-in player and merges every later full copy into it in place (Update), so every part
// that both sides have stays the same object. Used under the composite model's edit guard.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

// The parts are held by pointer, so units that only pass the record along need not read them:
// a unit that reaches into a part includes that part's header.
class SpUserWrapper;
class StatefulRandom;
struct UserAbTestData;
struct UserAccountData;
struct UserAdsData;
struct UserAdventureQuestsData;
struct UserAllianceData;
struct UserBanData;
struct UserBankStorageData;
struct UserChallengesData;
struct UserChatData;
struct UserCommonData;
struct UserCraftingData;
struct UserDailyQuestData;
struct UserEffectData;
struct UserFactionsData;
struct UserGameSettingsData;
struct UserHeroData;
struct UserInventoriesData;
struct UserInventoryData;
struct UserLoyaltyProgramData;
struct UserMapData;
struct UserNewsData;
struct UserOffersData;
struct UserOpenedFormsData;
struct UserPreliminaryData;
struct UserRaidsData;
struct UserRatingData;
struct UserReportsData;
struct UserSceneData;
struct UserSessionChestsData;
struct UserSkillsData;
struct UserStatsData;
struct UserTransactionsData;
struct UserTransportData;
struct UserWizardData;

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
  // or ReportsData that comes or goes tells its module. Whole or nothing: when a part throws, the
  // parts merged before it are merged back to what they held, and the failure goes on.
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
