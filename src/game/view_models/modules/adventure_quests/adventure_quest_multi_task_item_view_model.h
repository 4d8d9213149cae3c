#pragma once

// The cell of one task of a quest whose every task pays its own reward: the task's first required
// item (the base cell), its two reward items and its claim. The record's slot is the giver slot of
// the task's first item; a press is ignored while the claim it sent runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_reward_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_task_item_params.h"
#include "game/view_models/modules/adventure_quests/base_adventure_quest_task_item_view_model.h"

namespace game {

struct AdventureReward;

class AdventureQuestMultiTaskItemViewModel final
    : public BaseAdventureQuestTaskItemViewModel<AdventureQuestMultiTaskItemParams> {
  using Base = BaseAdventureQuestTaskItemViewModel<AdventureQuestMultiTaskItemParams>;

 public:
  static constexpr std::string_view NotEnoughSpaceKey =
      "l10n:notification/adventure-quest-form/tasks/cant-claim-reward#label";

  std::shared_ptr<AdventureQuestRewardViewModel> FirstReward =
      std::make_shared<AdventureQuestRewardViewModel>();
  std::shared_ptr<AdventureQuestRewardViewModel> SecondReward =
      std::make_shared<AdventureQuestRewardViewModel>();
  core::BoolProperty CanClaimReward;
  core::BoolProperty IsRewardClaimed;

  VIEW_MODEL(AdventureQuestMultiTaskItemViewModel, Base, VM_FIELD(FirstReward),
             VM_FIELD(SecondReward), VM_FIELD(CanClaimReward), VM_FIELD(IsRewardClaimed),
             VM_COMMAND(ClaimReward))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<AdventureQuestMultiTaskItemParams>& params) override;

  // Claims the task's reward when it fits into the pockets and backpack, else queues the
  // not-enough-space notice.
  void ClaimReward();

  // The task the cell shows; none before a Set that found it.
  std::optional<int32_t> TaskIndex() const noexcept { return _taskIndex; }

 private:
  std::optional<int32_t> _taskIndex;
  bool _claiming = false;
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

// Whether every item of the reward, planned together, fits into the pockets and backpack.
bool RewardFitsCarried(const IGameplayModelReadonly& model, const AdventureReward& reward);

}  // namespace game
