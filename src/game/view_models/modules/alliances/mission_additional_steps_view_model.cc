/*
 * Turns the reward steps of one alliance mission into the step reached, the next one and a teaser
 * of the one after. Set finds the mission in the alliance, in the player's record and in the
 * static data, then compares the points from AllianceMissionPoints with each item's threshold.
 * Ordinary items form one common stage, while each extra item is a stage of its own whose contents
 * come from ChestContents. If a lookup fails, Set logs the reason and returns before changing a
 * property.
 */
#include "game/view_models/modules/alliances/mission_additional_steps_view_model.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/alliances/mission_step_type.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& StepsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MissionAdditionalStepsViewModel");
  return log;
}

using RewardItem = AllianceMissionReward::Item;

// The item's grade by its place among the extra items; Common for an ordinary one or none.
MissionStepType StepTypeOf(const RewardItem* item, const std::vector<const RewardItem*>& extras) {
  // Compares addresses, not values, so the item must point into the same reward list as the
  // extras. Null is not found and gives Common.
  const auto found = std::find(extras.begin(), extras.end(), item);
  return found == extras.end() ? MissionStepType::Common
                               : MissionStepTypeAt(static_cast<int32_t>(found - extras.begin()));
}

}  // namespace

// The player's own record replaces their entry in the alliance's table, so they are not counted
// twice: 50 own points with a table of 40 for the player and 30 for another member give 80.
int32_t AllianceMissionPoints(const UserAllianceMission& own, const AllianceMission& mission,
                              int64_t playerId) {
  int64_t total = own.Points;
  for (const auto& [member, points] : mission.PointsByMember) {
    if (member != playerId) total += points;
  }
  // Summed in 64 bits and clamped, so a large total stops at the 32-bit limit instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Empty without a chest, and also when its type cannot be resolved: the exception is logged and
// the other steps are still shown.
std::vector<RewardSimpleItemData> MissionAdditionalStepsViewModel::ChestContents(
    const std::optional<RewardChestTypeId>& chest) const {
  if (!chest) return {};
  std::shared_ptr<const RewardChestType> type;
  try {
    type = RewardChestTypeIdExtensions::AsType(*chest, *_static);
  } catch (const base::Exception& e) {
    StepsLog().WarnFormat("No contents of the step's chest: {0}", std::string(e.what()));
  }
  if (!type) return {};
  std::vector<RewardSimpleItemData> cells = RewardChestContents(*type);
  // Cells that are themselves chests come first; within both groups the original order stays.
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return a.RewardChestTypeId.has_value() && !b.RewardChestTypeId.has_value();
  });
  return cells;
}

void MissionAdditionalStepsViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                          int32_t allianceMissionId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  const auto mission = alliance ? alliance->Missions().One(allianceMissionId) : nullptr;
  const auto own = membership ? membership->Missions().One(allianceMissionId) : nullptr;
  const auto statics = _static->Data();
  const StaticAllianceMissionsData* missions =
      statics && statics->Alliance && statics->Alliance->Missions ? &*statics->Alliance->Missions
                                                                  : nullptr;
  const auto type = own ? own->Type(missions) : nullptr;
  if (!mission || !own || !type) {
    StepsLog().WarnFormat("No extra steps of alliance mission {0}: {1}", allianceMissionId,
                          !mission ? "the alliance has no such mission"
                          : !own   ? "the player has no record of it"
                                   : "its type is not in the static data");
    return;
  }
  // User() can be read here, because own is found only when the model has a user.
  const int32_t points = AllianceMissionPoints(*own, *mission, model.User().Id());
  const std::vector<RewardItem>& items = type->Reward.Items;
  // Pointers into the static reward list, in its order; that order decides both the grade and
  // which step is next.
  std::vector<const RewardItem*> extras;
  for (const RewardItem& item : items) {
    if (item.IsExtra) extras.push_back(&item);
  }
  // True for an empty list too, so a mission without reward items shows as fully reached.
  const bool allReached = std::all_of(items.begin(), items.end(), [points](const RewardItem& item) {
    return item.Points <= points;
  });
  // The last match in list order wins, so thresholds are expected to rise: with 100, 200 and 300,
  // 250 points reach the step of 200.
  const RewardItem* reached = nullptr;
  for (const RewardItem& item : items) {
    if (item.Points <= points) reached = &item;
  }
  // Without a reached step (no ordinary steps, or unordered points): 0 points, nothing
  // completed, Common.
  const int32_t reachedPoints = reached ? reached->Points : 0;
  std::vector<RewardSimpleItemData> completed;
  // A reached extra step shows its own chest's contents. A reached ordinary step shows the rewards
  // of all ordinary items together.
  if (reached && reached->IsExtra) {
    completed = ChestContents(reached->RewardChestTypeId);
  } else if (reached) {
    for (const RewardItem& item : items) {
      if (item.IsExtra) continue;
      completed.push_back({.BankItemTypeId = item.BankItemTypeId,
                           .RewardChestTypeId = item.RewardChestTypeId,
                           .Count = item.Count});
    }
  }
  // With everything reached there is no next step, and the properties of the current and next step
  // keep their values.
  if (!allReached) {
    const RewardItem* next = nullptr;
    const RewardItem* teaser = nullptr;
    // From an ordinary step, or none, the next is the first extra; from an extra it is the one
    // after it. With three extras and the first reached, the second is next and the third is the
    // teaser.
    const auto at = std::find(extras.begin(), extras.end(), reached);
    const auto nextAt = at == extras.end() ? extras.begin() : at + 1;
    if (nextAt != extras.end()) {
      next = *nextAt;
      if (nextAt + 1 != extras.end()) teaser = *(nextAt + 1);
    }
    if (next) {
      core::CollectionSetterExtensions::Set(CurrentRewards, ChestContents(next->RewardChestTypeId));
      // Left alone without a teaser; HasTeaser tells whether the value counts.
      if (teaser) StepTeaserStepTypeId.Set(static_cast<int32_t>(StepTypeOf(teaser, extras)));
      CompletedPoints.Set(reachedPoints);
      CurrentPoints.Set(next->Points);
      NextStepStepTypeId.Set(static_cast<int32_t>(StepTypeOf(next, extras)));
      HasTeaser.Set(teaser != nullptr);
      // A span not above 0 (unordered data) counts as reached.
      const double span = static_cast<double>(next->Points) - reachedPoints;
      // Measured from the reached step, not from 0: with 100 reached, 300 next and 150 points,
      // progress is 25.
      const double progress = span > 0 ? (points - reachedPoints) * 100.0 / span : 100.0;
      CurrentProgress.Set(std::clamp(progress, 0.0, 100.0));
    }
  }
  AllRewardsReached.Set(allReached);
  core::CollectionSetterExtensions::Set(CompletedRewards, completed);
  // For a reached extra this is its grade; Common covers an ordinary step as well as none.
  CompletedStepTypeId.Set(static_cast<int32_t>(StepTypeOf(reached, extras)));
}

}  // namespace game
