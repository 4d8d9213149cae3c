/*
 * Shows the tasks and the total reward of the current giver's quest and claims that reward. Set
 * stores the giver and the callbacks, Subscribe follows that giver, and Refresh reads the model
 * and fills one of two cell lists by the quest's shape. HighlightCorrectItem picks its list by the
 * HasOneReward flag Refresh left. Claiming and completing share ClaimTotal, which reads the model
 * anew and lets one command run at a time.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_actual_tasks_view_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_subscriptions.h"

namespace game {
namespace {

// One task without its own reward is enough: with rewards on the first and third of three tasks,
// the quest still has the one-reward shape. A quest without tasks gives false.
bool HasOneRewardShape(const AdventureQuestType& type) {
  return std::any_of(type.Tasks.begin(), type.Tasks.end(),
                     [](const AdventureQuestTaskType& task) { return !task.HasReward(); });
}

}  // namespace

void AdventureQuestActualTasksViewModel::Set(
    int32_t giverId, const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
    std::function<void()> canPutAll, std::function<void()> onComplete) {
  // The subscription is bound to a giver id, so a changed giver needs a new one; otherwise only
  // the stored values are replaced.
  if (giverId != _giverId && Enabled()) MarkAsDirtyAndResubscribe();
  _giverId = giverId;
  // Refresh has to lock this pointer, so the caller must keep the behaviour alive; the cells get
  // null once it is gone.
  _inventoryBehaviour = inventoryBehaviour;
  _canPutAll = std::move(canPutAll);
  _onComplete = std::move(onComplete);
}

void AdventureQuestActualTasksViewModel::Subscribe(
    GameplayRefreshableViewModelSubscriber& subscriber,
    core::GuardRef<IGameplayModelReadonly> guard) {
  EnableOnQuestGiver(subscriber, *guard.Model(), _giverId, std::nullopt);
}

void AdventureQuestActualTasksViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto quest = CurrentGiverQuest(model, _giverId);
  const auto storage = CurrentGiverStorage(model, _giverId);
  const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
  // Without a quest, storage or type, everything keeps its last values and _canPutAll isn't
  // called.
  if (!quest || !storage || !type) return;
  const auto* total = type->Reward ? &*type->Reward : nullptr;
  // A reward can exist with an empty item list; this flag also guards the front() calls below.
  const bool hasTotalItem = total && !total->Items.empty();
  const bool oneReward = HasOneRewardShape(*type);
  const std::vector<AdventureQuestRequiredItem> required = RequiredItemsOf(*type);

  bool allDone = false;
  if (oneReward) {
    // This shape is judged by what lies in the giver's storage: a slot requiring 5 is met by 5 or
    // more.
    allDone = std::all_of(required.begin(), required.end(), [&](const auto& item) {
      return CountAtSlot(storage.get(), item.Slot) >= item.Count;
    });
  } else {
    // Here progress is the number of claimed task rewards: three tasks need three entries, and an
    // absent list means not done.
    allDone =
        quest->ClaimedTasksRewards && quest->ClaimedTasksRewards->size() == type->Tasks.size();
  }
  IsFactionQuest.Set(type->IsFaction());
  HasOneReward.Set(oneReward);
  HasReward.Set(hasTotalItem);
  CanClaimReward.Set(allDone && !quest->RewardClaimed);
  IsRewardClaimed.Set(quest->RewardClaimed);
  CanComplete.Set(allDone && !hasTotalItem);

  const auto* inventory = CurrentSceneInventory(model);
  const int32_t containerId = inventory ? inventory->Id() : 0;
  const auto behaviour = _inventoryBehaviour.lock();
  // Only the list of the quest's shape is filled; the other keeps its old cells, so readers must
  // choose by HasOneReward.
  if (oneReward) {
    std::vector<std::shared_ptr<AdventureQuestTaskItemParams>> cells;
    for (const AdventureQuestRequiredItem& item : required) {
      auto params = std::make_shared<AdventureQuestTaskItemParams>();
      params->SetContainerId(containerId).SetStorageId(storage->Id()).SetIndex(item.Slot);
      params->SetMovingBehaviour(behaviour);
      params->TypeId = item.TypeId;
      params->RequiredCount = item.Count;
      cells.push_back(std::move(params));
    }
    core::CollectionSetterExtensions::Set(SingleTaskItems, guard, cells);
  } else {
    // A task's cell stands on the giver slot of its first item.
    std::vector<std::shared_ptr<AdventureQuestMultiTaskItemParams>> cells;
    int32_t slot = 0;
    for (const AdventureQuestTaskType& task : type->Tasks) {
      auto params = std::make_shared<AdventureQuestMultiTaskItemParams>();
      params->SetContainerId(containerId).SetStorageId(storage->Id()).SetIndex(slot);
      params->SetMovingBehaviour(behaviour);
      // A task without items keeps the default type and count, and adds nothing to the slot below.
      if (!task.Items.empty()) {
        params->TypeId = task.Items.front().TypeId;
        params->RequiredCount = task.Items.front().Count;
      }
      params->QuestId = quest->Id;
      cells.push_back(std::move(params));
      // Tasks with 2, 1 and 3 items get cells on slots 0, 2 and 3.
      slot += static_cast<int32_t>(task.Items.size());
    }
    core::CollectionSetterExtensions::Set(MultiTaskItems, guard, cells);
  }
  if (hasTotalItem) {
    Reward->Set({total->Items.front().TypeId, total->Items.front().Count});
  }
  // Runs after the flags and cells are set, so the callback meets the refreshed state.
  if (_canPutAll) _canPutAll();
  if (quest->WillBeClosedAt) {
    ExpirationTimer->Start(quest->WillBeClosedAt, core::DateFormatSize::Two, std::nullopt);
  }
}

void AdventureQuestActualTasksViewModel::HighlightCorrectItem(
    const std::shared_ptr<IInventoryItem>& selectedItem) {
  auto guard = _guards->ReadOrUseCurrent();
  const core::GuardRef<IGameplayModelReadonly> ref = guard;
  if (HasOneReward.Value()) {
    for (const auto& cell : SingleTaskItems) {
      cell->IsHighlight.Set(cell->NeedHighlightItem(ref, selectedItem));
    }
  } else {
    for (const auto& cell : MultiTaskItems) {
      cell->IsHighlight.Set(cell->NeedHighlightItem(ref, selectedItem));
    }
  }
}

void AdventureQuestActualTasksViewModel::ClaimReward() { ClaimTotal(true); }

// CanComplete requires a total reward without items, so there is nothing to fit and the space
// check is skipped.
void AdventureQuestActualTasksViewModel::CompleteQuest() { ClaimTotal(false); }

void AdventureQuestActualTasksViewModel::ClaimTotal(bool checkSpace) {
  if (_claiming) return;
  int32_t questId = 0;
  bool hasNextGiver = false;
  {
    // The guard lives in this block only; the id and the flag are copied out, so the command runs
    // after its release.
    auto guard = _guards->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto quest = CurrentGiverQuest(model, _giverId);
    const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
    if (!type) return;
    if (checkSpace && !RewardFitsCarried(model, type->Reward ? *type->Reward : AdventureReward())) {
      _notifications->Enqueue(
          std::make_shared<TopGameNotification>(_localization->Localize(NotEnoughSpaceKey)));
      return;
    }
    questId = quest->Id;
    hasNextGiver = type->NextGiverTypeId.has_value();
  }
  // Set after the early returns, so a refused claim doesn't block the next one, and before
  // Execute, so that IfFinished can't clear it too early.
  _claiming = true;
  auto cmd = std::make_shared<ClaimAdventureQuestTotalRewardCmd>(questId);
  cmd->IfOk([weak = WeakFrom(this), hasNextGiver] {
    // A screen closed meanwhile is left alone.
    const auto self = weak.lock();
    // A quest without a next giver ends with neither the callback nor the sound.
    if (!self || !self->Enabled() || !hasNextGiver) return;
    if (self->_onComplete) self->_onComplete();
    self->_sound->PostEvent(SoundEventId::QuestCompleted, std::nullopt);
  });
  // Cleared here and not in IfOk, so that a failed claim can be tried again.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_claiming = false;
  });
  cmd->Execute();
}

}  // namespace game
