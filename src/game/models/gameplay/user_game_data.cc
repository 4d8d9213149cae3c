/*
 * Merges a newer full copy of the player's state into the held record and hashes that record.
 * Update takes the revision, normalization time and generator first, then passes the module parts
 * one by one through the updatable helper, and assigns the last four directly. Some helper calls
 * carry a callback that reaches a module through the user wrapper, so the module can follow a part
 * that was replaced. CalcHash changes nothing and covers only a subset of the members that Update
 * takes.
 */
#include "game/models/gameplay/user_game_data.h"

#include <functional>
#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserGameData);

namespace game {

void UserGameData::Update(SpUserWrapper& user, UserGameData& other) {
  using UpdatableExtensions::Update;
  // The using declaration above makes the unqualified Update calls below find the helper. Without
  // it the name would find this two-parameter member, and the calls with three or four arguments
  // would not compile.
  Revision = other.Revision;
  NormalizationTime = other.NormalizationTime;
  Random = std::move(other.Random);

  // The callbacks capture nothing and get the wrapper as an argument, so they keep no reference to
  // this call's locals. Each one tests its module pointer first and does nothing when the user has
  // no such module.
  const std::function<void(SpUserWrapper&)> onTransactionsReplaced = [](SpUserWrapper& u) {
    if (auto* transactions = u.Transactions()) transactions->TryProcessTransactions();
  };
  const std::function<void(SpUserWrapper&)> onDailyQuestsReplaced = [](SpUserWrapper& u) {
    if (auto* dailyQuests = u.DailyQuests()) dailyQuests->OnChanged.Enqueue();
  };
  const std::function<void(SpUserWrapper&)> onReportsReplaced = [](SpUserWrapper& u) {
    if (auto* reports = u.Reports()) reports->OnChanged.Enqueue();
  };
  Update(user, AccountData, std::move(other.AccountData));
  Update(user, CommonData, std::move(other.CommonData));
  Update(user, MapData, std::move(other.MapData));
  // A part that came or went leaves the scene wrappers to follow it.
  Update(user, SceneData, std::move(other.SceneData),
         std::function<void(SpUserWrapper&)>([](SpUserWrapper& owner) {
           if (SpScenesWrapper* scenes = owner.Scenes()) scenes->RefreshPvpScene();
         }));
  Update(user, HeroData, std::move(other.HeroData));
  Update(user, CraftingData, std::move(other.CraftingData));
  Update(user, InventoryData, std::move(other.InventoryData));
  Update(user, InventoriesData, std::move(other.InventoriesData));
  Update(user, GameSettingsData, std::move(other.GameSettingsData));
  Update(user, BankStorageData, std::move(other.BankStorageData));
  Update(user, TransactionsData, std::move(other.TransactionsData), onTransactionsReplaced);
  Update(user, OffersData, std::move(other.OffersData));
  Update(user, EffectData, std::move(other.EffectData));
  Update(user, StatsData, std::move(other.StatsData));
  Update(user, WizardData, std::move(other.WizardData));
  Update(user, DailyQuestData, std::move(other.DailyQuestData), onDailyQuestsReplaced);
  Update(user, LoyaltyProgramData, std::move(other.LoyaltyProgramData));
  Update(user, TransportData, std::move(other.TransportData));
  Update(user, ChatData, std::move(other.ChatData));
  Update(user, RatingData, std::move(other.RatingData));
  Update(user, ReportsData, std::move(other.ReportsData), onReportsReplaced);
  Update(user, ChallengesData, std::move(other.ChallengesData));
  Update(user, RaidsData, std::move(other.RaidsData));
  Update(user, AdsData, std::move(other.AdsData));
  Update(user, AllianceData, std::move(other.AllianceData));
  Update(user, SkillsData, std::move(other.SkillsData));
  Update(user, Factions, std::move(other.Factions));
  Update(user, AdventureQuests, std::move(other.AdventureQuests));
  Update(user, SessionChestsData, std::move(other.SessionChestsData));
  Update(user, Ban, std::move(other.Ban));

  // No helper and no callback here: the incoming pointer wins even when it is null. With news held
  // and none in `other`, NewsData ends up null.
  NewsData = std::move(other.NewsData);
  PreliminaryData = std::move(other.PreliminaryData);
  OpenedFormsData = std::move(other.OpenedFormsData);
  AbTestData = std::move(other.AbTestData);
}

// Random is not hashed either, so records that differ only in the generator or in a part left out
// give the same hash. The chain departs from declaration order in places: AdsData comes before
// ChallengesData, and RaidsData closes it after Ban. A new member affects the hash only once it is
// added here.
int32_t UserGameData::CalcHash() const {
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
