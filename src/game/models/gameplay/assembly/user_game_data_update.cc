// The merge of a later full copy of the player's data into the held one (user_game_data.h): apart
// from the record's JSON contract, since it reaches the part wrappers.
#include "game/models/gameplay/user_game_data.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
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
#include "game/models/gameplay/modules/scenes/scene_objects_undo.h"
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
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& UserGameDataMergeLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserGameData");
  return log;
}

// Every step of the merge that can throw: the revision, time and generator, then the parts.
void MergeUserGameDataParts(UserGameData& held, SpUserWrapper& user, UserGameData& other) {
  using UpdatableExtensions::Update;
  held.Revision = other.Revision;
  held.NormalizationTime = other.NormalizationTime;
  held.Random = std::move(other.Random);

  const std::function<void(SpUserWrapper&)> onTransactionsReplaced = [](SpUserWrapper& u) {
    if (auto* transactions = u.Transactions()) transactions->TryProcessTransactions();
  };
  const std::function<void(SpUserWrapper&)> onDailyQuestsReplaced = [](SpUserWrapper& u) {
    if (auto* dailyQuests = u.DailyQuests()) dailyQuests->OnChanged.Enqueue();
  };
  // The faction wrappers follow the part when it comes or goes.
  const std::function<void(SpUserWrapper&)> onFactionsReplaced = [](SpUserWrapper& u) {
    if (auto* factions = u.Factions()) {
      factions->Follow();
      factions->OnChanged.Enqueue();
    }
  };
  const std::function<void(SpUserWrapper&)> onReportsReplaced = [](SpUserWrapper& u) {
    if (auto* reports = u.Reports()) reports->OnChanged.Enqueue();
  };
  Update(user, held.AccountData, std::move(other.AccountData));
  Update(user, held.CommonData, std::move(other.CommonData));
  Update(user, held.MapData, std::move(other.MapData));
  // A part that came or went leaves the scene wrappers to follow it.
  Update(user, held.SceneData, std::move(other.SceneData),
         std::function<void(SpUserWrapper&)>([](SpUserWrapper& owner) {
           if (SpScenesWrapper* scenes = owner.Scenes()) scenes->RefreshPvpScene();
         }));
  Update(user, held.HeroData, std::move(other.HeroData));
  Update(user, held.CraftingData, std::move(other.CraftingData));
  Update(user, held.InventoryData, std::move(other.InventoryData));
  Update(user, held.InventoriesData, std::move(other.InventoriesData));
  Update(user, held.GameSettingsData, std::move(other.GameSettingsData));
  Update(user, held.BankStorageData, std::move(other.BankStorageData));
  Update(user, held.TransactionsData, std::move(other.TransactionsData), onTransactionsReplaced);
  Update(user, held.OffersData, std::move(other.OffersData));
  Update(user, held.EffectData, std::move(other.EffectData));
  Update(user, held.StatsData, std::move(other.StatsData));
  Update(user, held.WizardData, std::move(other.WizardData));
  Update(user, held.DailyQuestData, std::move(other.DailyQuestData), onDailyQuestsReplaced);
  Update(user, held.LoyaltyProgramData, std::move(other.LoyaltyProgramData));
  Update(user, held.TransportData, std::move(other.TransportData));
  Update(user, held.ChatData, std::move(other.ChatData));
  Update(user, held.RatingData, std::move(other.RatingData));
  Update(user, held.ReportsData, std::move(other.ReportsData), onReportsReplaced);
  Update(user, held.ChallengesData, std::move(other.ChallengesData));
  Update(user, held.RaidsData, std::move(other.RaidsData));
  Update(user, held.AdsData, std::move(other.AdsData));
  // The player's alliance record coming or going is a change of the membership.
  Update(user, held.AllianceData, std::move(other.AllianceData),
         std::function<void(SpUserWrapper&)>([](SpUserWrapper& owner) {
           if (SpUserAllianceWrapper* alliance = owner.Alliance()) alliance->OnChanged.Enqueue();
         }));
  Update(user, held.SkillsData, std::move(other.SkillsData));
  Update(user, held.Factions, std::move(other.Factions), onFactionsReplaced);
  Update(user, held.AdventureQuests, std::move(other.AdventureQuests));
  Update(user, held.SessionChestsData, std::move(other.SessionChestsData));
  Update(user, held.Ban, std::move(other.Ban));
}

// Merges the held record back to `former`, its JSON from before a merge that failed. A record
// the client wrote itself reads back; should the merge back fail as well, it is logged, and the
// full refresh that the failure asks for brings the server's state.
void RestoreUserGameDataParts(UserGameData& held, SpUserWrapper& user, const std::string& former) {
  try {
    auto record = json::FromJsonStr<UserGameData>(former);
    if (!record) throw base::FormatException("The player's former data reads as null.");
    MergeUserGameDataParts(held, user, *record);
  } catch (const std::exception& e) {
    UserGameDataMergeLog().ErrorFormat(
        "The player's data could not be put back after a failed merge: {0}", e.what());
  }
}

}  // namespace

void UserGameData::Update(SpUserWrapper& user, UserGameData& other) {
  // Whole or nothing: when a part throws, the scenes' objects are put back by their undo and the
  // rest of the held record by its JSON, written before the first change without those objects,
  // so the records (and the wrappers over them) hold what they held before.
  SceneObjectsUndo objectsUndo(SceneData.get());
  const std::string former = objectsUndo.WithoutObjects([this] { return json::ToJsonStr(*this); });
  try {
    MergeUserGameDataParts(*this, user, other);
  } catch (...) {
    objectsUndo.Restore(user);
    RestoreUserGameDataParts(*this, user, former);
    objectsUndo.Reattach(SceneData.get());
    throw;
  }
  NewsData = std::move(other.NewsData);
  PreliminaryData = std::move(other.PreliminaryData);
  OpenedFormsData = std::move(other.OpenedFormsData);
  AbTestData = std::move(other.AbTestData);
}

}  // namespace game
