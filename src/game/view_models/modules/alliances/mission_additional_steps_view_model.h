#pragma once

// An alliance mission's extra reward steps, shown once every ordinary step is reached: the step
// reached with its rewards, the next extra step with its chest's contents and the progress to
// it, and a teaser of the step after. Main thread, under the model's read guard.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/reward_simple_item_view_model.h"

namespace game {

class IStaticDataService;
struct AllianceMission;
struct UserAllianceMission;

// The alliance's points of a mission: the player's own, as its record holds them, and every
// other member's; clamped to the 32-bit range.
int32_t AllianceMissionPoints(const UserAllianceMission& own, const AllianceMission& mission,
                              int64_t playerId);

class MissionAdditionalStepsViewModel final : public core::SimpleViewModel {
 public:
  core::Collection<RewardSimpleItemViewModel> CurrentRewards;
  core::Collection<RewardSimpleItemViewModel> CompletedRewards;
  core::DoubleProperty MaxProgress{100};
  core::DoubleProperty CurrentProgress;
  core::BoolProperty HasTeaser;
  core::BoolProperty AllRewardsReached;
  core::IntProperty CompletedStepTypeId;
  core::IntProperty NextStepStepTypeId;
  core::IntProperty StepTeaserStepTypeId;
  core::IntProperty CompletedPoints;
  core::IntProperty CurrentPoints;

  VIEW_MODEL(MissionAdditionalStepsViewModel, core::SimpleViewModel, VM_FIELD(CurrentRewards),
             VM_FIELD(CompletedRewards), VM_FIELD(MaxProgress), VM_FIELD(CurrentProgress),
             VM_FIELD(HasTeaser), VM_FIELD(AllRewardsReached), VM_FIELD(CompletedStepTypeId),
             VM_FIELD(NextStepStepTypeId), VM_FIELD(StepTeaserStepTypeId),
             VM_FIELD(CompletedPoints), VM_FIELD(CurrentPoints))

  // Fills the panel for the loaded alliance's mission; a mission the alliance or the player
  // lacks, or a type the static data lacks, changes nothing and warns.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, int32_t allianceMissionId);

 private:
  // The chest's contents, those that are chests first; none without a chest or for an unknown
  // one.
  std::vector<RewardSimpleItemData> ChestContents(
      const std::optional<RewardChestTypeId>& chest) const;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
