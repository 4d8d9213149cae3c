/*
 * Shows one quest task with its first two reward items and works out whether the reward can be
 * claimed. Set finds the task from the record's slot and keeps its index; ClaimReward later pairs
 * that index with the record's quest id, so it does nothing until a Set has found a task.
 * ClaimReward reads the model anew, checks the carried space and only then sends the command.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_multi_task_item_view_model.h"

#include <utility>
#include <vector>

#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/top_game_notification.h"

namespace game {
namespace {

// Without a reward or past its last item the result is the default Data, type 0 and count 0: a
// one-item reward asked for index 1 gives 1 >= 1 and so an empty cell.
AdventureQuestRewardViewModel::Data TaskRewardItem(const AdventureReward* reward, size_t at) {
  if (!reward || at >= reward->Items.size()) return {};
  return {reward->Items[at].TypeId, reward->Items[at].Count};
}

}  // namespace

// False also when there is no user, inventory or carried storage, which ClaimReward then reports
// as a lack of space. The items go to CanPut as one list, since items checked one by one could
// each count on the same free slot.
bool RewardFitsCarried(const IGameplayModelReadonly& model, const AdventureReward& reward) {
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  if (!carried) return false;
  std::vector<std::pair<int32_t, int32_t>> items;
  items.reserve(reward.Items.size());
  for (const auto& item : reward.Items) {
    items.emplace_back(static_cast<int32_t>(item.TypeId), item.Count);
  }
  return carried->CanPut(items);
}

void AdventureQuestMultiTaskItemViewModel::Set(
    const core::GuardRef<IGameplayModelReadonly>& guard,
    const std::shared_ptr<AdventureQuestMultiTaskItemParams>& params) {
  // The task is found by the giver slot of its first item, which the base's count then moves.
  const int32_t firstSlot = params ? params->Index() : 0;
  Base::Set(guard, params);
  // Cleared before the lookup, so that a failed one does not leave an earlier task's index for
  // ClaimReward.
  _taskIndex.reset();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* quests = model.HasUser() ? model.User().AdventureQuests() : nullptr;
  const auto quest = params && quests ? quests->One(params->QuestId) : nullptr;
  const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
  if (type) {
    for (const AdventureQuestRequiredItem& item : RequiredItemsOf(*type)) {
      if (item.Slot == firstSlot) {
        _taskIndex = item.TaskIndex;
        break;
      }
    }
  }
  if (!_taskIndex) {
    FirstReward->Set({});
    SecondReward->Set({});
    CanClaimReward.Set(false);
    IsRewardClaimed.Set(false);
    return;
  }
  // A found index implies that the type, the quest and the record are all present, so they are
  // used unchecked from here on.
  const AdventureQuestTaskType& task = type->Tasks[static_cast<size_t>(*_taskIndex)];
  const AdventureReward* reward = task.Reward ? &*task.Reward : nullptr;
  // A reward of fewer than two items leaves the missing cells empty.
  FirstReward->Set(TaskRewardItem(reward, 0));
  SecondReward->Set(TaskRewardItem(reward, 1));
  const bool claimed = quest->IsTaskClaimed(*_taskIndex);
  IsRewardClaimed.Set(claimed);
  bool supplied = !claimed;
  if (supplied) {
    const auto storage = CurrentSceneInventory(model)
                             ? CurrentSceneInventory(model)->Storage(params->StorageId())
                             : nullptr;
    // The whole task must be supplied, not just the item shown: with 3 and 2 required and 3 and 1
    // in the slots, 1 < 2 ends the loop and the claim stays off.
    for (const AdventureQuestRequiredItem& item : RequiredItemsOf(*type)) {
      if (item.TaskIndex == *_taskIndex && CountAtSlot(storage.get(), item.Slot) < item.Count) {
        supplied = false;
        break;
      }
    }
  }
  CanClaimReward.Set(supplied);
}

void AdventureQuestMultiTaskItemViewModel::ClaimReward() {
  if (_claiming || !_itemLocation || !_taskIndex) return;
  const int32_t questId = _itemLocation->QuestId;
  const int32_t taskIndex = *_taskIndex;
  bool fits = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* quests = model.HasUser() ? model.User().AdventureQuests() : nullptr;
    const auto quest = quests ? quests->One(questId) : nullptr;
    const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
    // The index dates from the last Set while the quest is read now, so it is checked against the
    // current task list.
    if (!type || static_cast<size_t>(taskIndex) >= type->Tasks.size()) return;
    const auto& reward = type->Tasks[static_cast<size_t>(taskIndex)].Reward;
    fits = RewardFitsCarried(model, reward ? *reward : AdventureReward());
  }
  if (!fits) {
    _notifications->Enqueue(
        std::make_shared<TopGameNotification>(_localization->Localize(NotEnoughSpaceKey)));
    return;
  }
  // Raised before Execute, so that a command finishing inside that call still leaves the flag
  // lowered.
  _claiming = true;
  auto cmd = std::make_shared<ClaimAdventureQuestTaskRewardCmd>(questId, taskIndex);
  // The weak reference lets the cell go away while the claim is running.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_claiming = false;
  });
  cmd->Execute();
}

}  // namespace game
