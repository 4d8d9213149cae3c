/*
 * Drives the window of one quest giver: it switches between the information and tasks tabs, keeps
 * the claim mark current and closes the window when the quest is over. The navigation supplies the
 * giver id and the tab to open, and the first refresh after an enable applies them. Each refresh
 * looks the quest up on the current scene and compares the giver's storage with the quest type. A
 * close time still ahead turns on the normalization tick, whose handler repeats the test that
 * closes the window.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_form_view_model.h"

#include <algorithm>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_subscriptions.h"

namespace game {
namespace {

std::optional<base::DateTime> NormalizedTime(const IGameplayModelReadonly& model) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  return normalization ? std::optional<base::DateTime>(normalization->Time()) : std::nullopt;
}

// The mark of the tasks tab: a claim button there is on.
bool SomethingToClaim(const AdventureQuest& quest, const AdventureQuestType& type,
                      const InventoryStorageWrapperReadonly* storage) {
  if (quest.RewardClaimed) return false;
  // With 3 tasks and 3 claimed task rewards only the total is left, so the mark is on without a
  // look at the storage.
  if (quest.ClaimedTasksRewards && quest.ClaimedTasksRewards->size() == type.Tasks.size()) {
    return true;
  }
  const std::vector<AdventureQuestRequiredItem> required = RequiredItemsOf(type);
  // A single task without a reward puts the whole quest in the one-reward shape, whatever the
  // other tasks pay.
  const bool oneReward =
      std::any_of(type.Tasks.begin(), type.Tasks.end(),
                  [](const AdventureQuestTaskType& task) { return !task.HasReward(); });
  if (oneReward) {
    // Such a quest pays only its total: claimable once every item is supplied.
    return std::all_of(required.begin(), required.end(), [&](const auto& item) {
      // An item that needs 5 units and has 4 at its slot fails the whole test. A missing storage
      // counts as 0 units everywhere.
      return CountAtSlot(storage, item.Slot) >= item.Count;
    });
  }
  return std::any_of(required.begin(), required.end(), [&](const auto& item) {
    // The claim is asked by task, the count by slot, and the two numbers differ: tasks with 2 and
    // 1 items use slots 0, 1, 2 but task indexes 0, 0, 1.
    return CountAtSlot(storage, item.Slot) == item.Count && !quest.IsTaskClaimed(item.TaskIndex);
  });
}

}  // namespace

int32_t AdventureQuestFormViewModel::GiverId() const {
  const auto& navigation = Navigation();
  return navigation ? navigation->GiverId() : 0;
}

// Only arms the opening. Refresh does the work once a navigation is there, so a refresh without
// one leaves the flag set for the next.
void AdventureQuestFormViewModel::OnEnabled() {
  Base::OnEnabled();
  _opening = true;
}

// Any value other than Info selects the tasks tab. The order matters: the other tab goes off
// first, and the chosen one gets its giver before it is enabled, so it never starts on the ids of
// an earlier giver.
void AdventureQuestFormViewModel::SetSelectedIndex(int32_t value) {
  TabIndex.Set(value);
  if (value != static_cast<int32_t>(AdventureQuestFormNavigation::Tab::Info)) {
    if (InfoTab->Enabled()) InfoTab->Disable();
    SetTasksTab();
    TasksTab->Enable();
    return;
  }
  if (TasksTab->Enabled()) TasksTab->Disable();
  {
    // The call comes both from a press and from Refresh, which already holds a guard, hence the
    // use of a current one. The block ends this guard before the tab is enabled.
    auto guard = _guards->ReadOrUseCurrent();
    SetInfoTab(guard);
  }
  InfoTab->Enable();
}

void AdventureQuestFormViewModel::SetInfoTab(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  // Without a current scene the tab gets no scene id, and its refresh then leaves its fields
  // alone. The callback is weak because the form owns the tab, and a strong capture would keep
  // both alive in a cycle.
  InfoTab->Set(GiverId(), scene ? std::optional<int32_t>(scene->Id()) : std::nullopt,
               [weak = WeakFrom(this)](AdventureQuestFormNavigation::Tab tab) {
                 if (const auto self = weak.lock()) self->OnChangeChange(tab);
               });
}

void AdventureQuestFormViewModel::SetTasksTab() {
  const auto& navigation = Navigation();
  TasksTab->Set(navigation ? navigation->PlayerPlace() : nullptr, GiverId(),
                [weak = WeakFrom(this)] {
                  const auto self = weak.lock();
                  const auto open = self ? self->Navigation() : nullptr;
                  // The action may run after the window has closed or the form has gone, so both
                  // are tested first.
                  if (open && open->IsOpened()) open->Close();
                });
}

void AdventureQuestFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                            core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  EnableOnQuestGiver(subscriber, *guard.Model(), GiverId(), std::nullopt);
}

void AdventureQuestFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  if (_opening && Navigation()) {
    // One shot per enable: later refreshes leave the tab chosen by the player as it is.
    _opening = false;
    SetSelectedIndex(static_cast<int32_t>(Navigation()->TabToOpen()));
    SetInfoTab(guard);
    SetTasksTab();
  }
  // While the tick is on, an ordinary refresh may be the first to see the quest gone. It stops
  // here, as the window is closing.
  if (_ticking && CloseWhenQuestIsOver(guard)) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto quest = CurrentGiverQuest(model, GiverId());
  const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
  if (!type) return;
  const auto storage = CurrentGiverStorage(model, GiverId());
  HasReward.Set(SomethingToClaim(*quest, *type, storage.get()));
  const auto now = NormalizedTime(model);
  // Strictly later, to match the `<=` of the close test: a quest closing at 12:00:00 is over at
  // 12:00:00 and starts no tick.
  if (quest->WillBeClosedAt && now && *quest->WillBeClosedAt > *now) {
    Subscriber.EnableOnNormalized(guard);
    _ticking = true;
  }
}

void AdventureQuestFormViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  CloseWhenQuestIsOver(guard);
}

bool AdventureQuestFormViewModel::CloseWhenQuestIsOver(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto quest = CurrentGiverQuest(model, GiverId());
  const auto now = NormalizedTime(model);
  // A quest without a close time, or a model without a normalized time, does not expire.
  const bool expired = quest && quest->WillBeClosedAt && now && *quest->WillBeClosedAt <= *now;
  if (quest && !expired) return false;
  // The tick and its flag go off together before the close, so later refreshes do not run the
  // close test again.
  Subscriber.DisableOnNormalized();
  _ticking = false;
  const auto& navigation = Navigation();
  if (navigation && navigation->IsOpened()) navigation->Close();
  return true;
}

}  // namespace game
