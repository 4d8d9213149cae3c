/*
 * Fills the tooltip when the window is enabled: the navigation data names a faction and an
 * achievement, which are looked up in the player's model under a read guard and combined with the
 * static level data. Local helpers turn the level into a pair of target and progress and its
 * reward into a flat list of cells. A failed lookup is logged and ends in ShowNothing, while the
 * last level returns early, before points and rewards are worked out.
 */
#include "game/view_models/modules/factions/faction_achievement_tooltip_view_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/reward.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AchievementTooltipLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionAchievementTooltipViewModel");
  return log;
}

// The level's target and the achievement's counter of the achievement's kind.
struct AchievementPoints {
  int32_t target = 0;
  int32_t progress = 0;
};

// The kinds are tested in order, and medals are the fallback for whatever is neither kills nor
// notes. A level without data for the kind gives a target of 0. The achievement's own kill and
// note counters are read without a null test, so the kind tests must imply that they are set.
AchievementPoints PointsOf(const FactionAchievement& achievement,
                           const FactionAchievementLevel& level) {
  if (achievement.IsKillEnemies()) {
    return {level.KillEnemies ? level.KillEnemies->Count : 0, achievement.KillEnemies->Count};
  }
  if (achievement.IsCollectNotes()) {
    return {level.CollectNotes ? level.CollectNotes->Count : 0, achievement.CollectNotes->Count};
  }
  return {level.UseMedals ? level.UseMedals->Count : 0,
          achievement.UseMedals ? achievement.UseMedals->Count : 0};
}

// The level reward's cells: a static chest as its packages' goods (nested chests dropped), any
// other chest left out, a good as itself.
std::vector<RewardSimpleItemData> RewardCells(const Reward& reward,
                                              const IStaticDataService& statics) {
  std::vector<RewardSimpleItemData> cells;
  // A reward without items gives no cells, which leaves the tooltip's reward list empty.
  if (!reward.Items) return cells;
  for (const auto& item : *reward.Items) {
    if (!item) continue;
    if (!item->RewardChestTypeId) {
      cells.push_back(RewardSimpleItemData{.BankItemTypeId = item->BankItemTypeId,
                                           .RewardChestTypeId = std::nullopt,
                                           .Count = item->Count});
      continue;
    }
    std::shared_ptr<const RewardChestType> chest;
    try {
      // An id that cannot be resolved throws; the catch drops this one reward and the loop goes on
      // with the rest.
      chest = RewardChestTypeIdExtensions::AsType(*item->RewardChestTypeId, statics);
    } catch (const base::Exception& e) {
      AchievementTooltipLog().WarnFormat("A level reward left out: {0}", std::string(e.what()));
      continue;
    }
    if (!chest->IsStatic || !chest->Packages) continue;
    // Packages are flattened in their order and equal goods are not merged: one package with 2
    // goods and another with 1 give 3 cells.
    for (const auto& package : *chest->Packages) {
      if (!package || !package->Items) continue;
      for (const auto& content : *package->Items) {
        if (!content) continue;
        cells.push_back(RewardSimpleItemData{.BankItemTypeId = content->TypeId,
                                             .RewardChestTypeId = std::nullopt,
                                             .Count = content->Count});
      }
    }
  }
  return cells;
}

}  // namespace

// Empties the five texts and the reward cells, for the cases where no achievement, level or static
// data is at hand.
void FactionAchievementTooltipViewModel::ShowNothing() {
  for (auto* text : {&Name, &Description, &Progress, &Level, &RequirementsDescription}) {
    text->Set(std::string());
  }
  core::CollectionSetterExtensions::Set(RewardItems, std::vector<RewardSimpleItemData>());
}

void FactionAchievementTooltipViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  const auto& key = navigation->Data();
  // Held until the method returns, as the achievement is read down to the last lines.
  const auto guard = _gameplay->ReadOrUseCurrent();
  const auto statics = _staticData->Data();
  std::shared_ptr<FactionAchievement> achievement;
  try {
    const auto* factions = guard.Model()->User().Factions();
    // Thrown so that a player without factions takes the same logged path as a missing faction or
    // achievement.
    if (!factions) throw base::InvalidOperationException("The player has no factions");
    achievement =
        factions->Required(key.FactionType).Achievements().Required(key.FactionAchievementTypeId);
  } catch (const base::Exception& e) {
    AchievementTooltipLog().WarnFormat("The achievement tooltip is empty: {0}",
                                       std::string(e.what()));
  }
  if (!achievement || !statics) {
    ShowNothing();
    return;
  }
  const std::string id = EnumLowerCase(achievement->TypeId);
  Name.SetLocalizedValue(std::optional<std::string>(base::Format(AchievementNameKey, id)));
  const bool maxLevel = achievement->HasMaxLevel(*statics);
  IsMaxLevelReached.Set(maxLevel);
  if (maxLevel) {
    Description.SetLocalizedValue(std::optional<std::string>(AchievementHasMaxLevel));
    return;
  }
  // A null level is possible even below the maximum; the name set above is then cleared again.
  const FactionAchievementLevel* level = achievement->LevelType(*statics);
  if (!level) {
    ShowNothing();
    return;
  }
  const AchievementPoints points = PointsOf(*achievement, *level);
  const double target = points.target;
  // The points shown stop at the target: 12 points towards 10 show as 10 of 10 and count as
  // completed, 7 show as 7 and do not.
  const double current = std::min(points.progress, points.target);
  IsCompleted.Set(points.progress >= points.target);
  MaxPoints.Set(target);
  CurrentPoints.Set(current);
  Description.SetLocalizedValue(
      std::optional<std::string>(base::Format(AchievementDescriptionKey, id)));
  Progress.SetLocalizedValue(PointsProgress, current, target);
  // Level counts from 0 and the level being worked on is the next one, so an achievement at 0
  // shows 1.
  Level.SetLocalizedValue(AchievementLevelRequirementsKey, achievement->Level + 1);
  // The id goes into the key itself, while the target is an argument of the localized text.
  RequirementsDescription.SetLocalizedValue(base::Format(AchievementRequirementsKey, id),
                                            points.target);
  core::CollectionSetterExtensions::Set(RewardItems, RewardCells(level->Reward, *_staticData));
}

}  // namespace game
