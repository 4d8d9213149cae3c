#pragma once

// The task cells of the adventure-quest tasks tab with the quest's total reward and its claim. A
// quest of the one-reward shape (some task without a reward of its own) shows one cell per
// required item and pays only its total reward; a quest whose every task pays a reward shows one
// cell per task, each with its own claim. The tab hands the cells itself as their moving
// behaviour, the put-all test it runs at every refresh and the action that closes the form.
//
// Threads: main thread only; refreshes under the refresh queue's read guard, the presses take
// their own and release it before a command starts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_multi_task_item_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_reward_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_task_item_view_model.h"

namespace game {

class AdventureQuestActualTasksViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view NotEnoughSpaceKey =
      "l10n:notification/adventure-quest-form/tasks/cant-claim-reward#label";

  core::Collection<AdventureQuestTaskItemViewModel> SingleTaskItems;
  core::Collection<AdventureQuestMultiTaskItemViewModel> MultiTaskItems;
  std::shared_ptr<AdventureQuestRewardViewModel> Reward =
      std::make_shared<AdventureQuestRewardViewModel>();
  core::BoolProperty IsFactionQuest;
  core::BoolProperty HasOneReward;
  core::BoolProperty HasReward;
  core::BoolProperty CanClaimReward;
  core::BoolProperty IsRewardClaimed;
  core::BoolProperty CanComplete;
  std::shared_ptr<CountdownTimerViewModel> ExpirationTimer =
      std::make_shared<CountdownTimerViewModel>();

  VIEW_MODEL(AdventureQuestActualTasksViewModel, GameplayRefreshableViewModel,
             VM_FIELD(SingleTaskItems), VM_FIELD(MultiTaskItems), VM_FIELD(Reward),
             VM_FIELD(IsFactionQuest), VM_FIELD(HasOneReward), VM_FIELD(HasReward),
             VM_FIELD(CanClaimReward), VM_FIELD(IsRewardClaimed), VM_FIELD(CanComplete),
             VM_FIELD(ExpirationTimer), VM_COMMAND(ClaimReward), VM_COMMAND(CompleteQuest))

  // Keeps the four; the cells get the behaviour, the refresh runs `canPutAll`, a claim of a quest
  // with a next giver runs `onComplete`.
  void Set(int32_t giverId, const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
           std::function<void()> canPutAll, std::function<void()> onComplete);
  // Sets each shown cell's highlight for the selected item (none clears them).
  void HighlightCorrectItem(const std::shared_ptr<IInventoryItem>& selectedItem);

  // Claims the total reward when it fits into the pockets and backpack, else queues the
  // not-enough-space notice.
  void ClaimReward();
  // Closes a quest without a total reward item.
  void CompleteQuest();

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The total claim of the quest; `checkSpace` asks the reward to fit first.
  void ClaimTotal(bool checkSpace);

  int32_t _giverId = 0;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  std::function<void()> _canPutAll;
  std::function<void()> _onComplete;
  bool _claiming = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
};

}  // namespace game
