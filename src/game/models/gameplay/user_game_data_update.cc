// The merge of a later full copy of the player's data into the held one (user_game_data.h): apart
// from the record's JSON contract, since it reaches the part wrappers.
#include "game/models/gameplay/user_game_data.h"

#include <functional>
#include <utility>

#include "game/models/common/updatable.h"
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
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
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
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_common_data.h"

namespace game {

// The order of the steps decides what is visible during the merge. While TransactionsData is
// merged, for example, the inventory and bank storage parts have already been handled, whereas
// OffersData and the parts after it still hold their old state. `other` is used up by the call:
// its revision and normalization time remain readable, but the generator and the four parts
// assigned at the end are null in it afterwards.
void UserGameData::Update(SpUserWrapper& user, UserGameData& other) {
  using UpdatableExtensions::Update;
  // Taken without comparing: an incoming revision 7 replaces a held 9 just the same, so the caller
  // decides which copy is the one to merge.
  Revision = other.Revision;
  NormalizationTime = other.NormalizationTime;
  // The generator is swapped, not merged. Code that kept its own pointer to the previous one goes
  // on drawing from that old object, so read Random again after an update.
  Random = std::move(other.Random);

  // Unlike the two callbacks below, which only queue a change notice, this one asks the module to
  // process its transactions.
  const std::function<void(SpUserWrapper&)> onTransactionsReplaced = [](SpUserWrapper& u) {
    if (auto* transactions = u.Transactions()) transactions->TryProcessTransactions();
  };
  // Needed for the case where the quest record itself is exchanged or disappears; the notice goes
  // through the module, which is reached through the user and may be absent.
  const std::function<void(SpUserWrapper&)> onDailyQuestsReplaced = [](SpUserWrapper& u) {
    if (auto* dailyQuests = u.DailyQuests()) dailyQuests->OnChanged.Enqueue();
  };
  const std::function<void(SpUserWrapper&)> onReportsReplaced = [](SpUserWrapper& u) {
    if (auto* reports = u.Reports()) reports->OnChanged.Enqueue();
  };
  // From here on each call pairs a held part with the same part of `other`. A new mergeable part
  // needs its own line here, or the held record keeps its old value after an update.
  Update(user, AccountData, std::move(other.AccountData));
  // When both sides have this part, the merge ends in UserCommonData::Update, which copies the
  // fields into the held object, so pointers to it stay valid.
  Update(user, CommonData, std::move(other.CommonData));
  Update(user, MapData, std::move(other.MapData));
  // A part that came or went leaves the scene wrappers to follow it.
  Update(user, SceneData, std::move(other.SceneData),
         std::function<void(SpUserWrapper&)>([](SpUserWrapper& owner) {
           // The scenes module is looked up when the callback runs, not when it is made; without
           // one there is nothing to refresh.
           if (SpScenesWrapper* scenes = owner.Scenes()) scenes->RefreshPvpScene();
         }));
  Update(user, HeroData, std::move(other.HeroData));
  Update(user, CraftingData, std::move(other.CraftingData));
  Update(user, InventoryData, std::move(other.InventoryData));
  Update(user, InventoriesData, std::move(other.InventoriesData));
  Update(user, GameSettingsData, std::move(other.GameSettingsData));
  Update(user, BankStorageData, std::move(other.BankStorageData));
  // Placed after the inventory and bank storage parts and before the offers; moving this line
  // changes which parts are already merged when the transactions part is handled.
  Update(user, TransactionsData, std::move(other.TransactionsData), onTransactionsReplaced);
  Update(user, OffersData, std::move(other.OffersData));
  Update(user, EffectData, std::move(other.EffectData));
  Update(user, StatsData, std::move(other.StatsData));
  Update(user, WizardData, std::move(other.WizardData));
  // PreliminaryData and NewsData are declared before this part but are not merged here; they are
  // among the four assigned at the end.
  Update(user, DailyQuestData, std::move(other.DailyQuestData), onDailyQuestsReplaced);
  Update(user, LoyaltyProgramData, std::move(other.LoyaltyProgramData));
  Update(user, TransportData, std::move(other.TransportData));
  Update(user, ChatData, std::move(other.ChatData));
  Update(user, RatingData, std::move(other.RatingData));
  // The callback covers a report part that comes or goes; a merge into the part already held does
  // not use it.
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

  // These four are replaced whole, so a pointer taken from one of them before the update still
  // refers to the old object and does not see the new data. They come last, which means that the
  // merges above run while the previous news, preliminary, opened-forms and A/B test parts are
  // still in place.
  NewsData = std::move(other.NewsData);
  PreliminaryData = std::move(other.PreliminaryData);
  OpenedFormsData = std::move(other.OpenedFormsData);
  AbTestData = std::move(other.AbTestData);
}

}  // namespace game
