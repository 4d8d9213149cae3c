/*
 * Drives the form's three tabs from one piece of state, the index in _tabs. Enabling the form
 * takes the first index from the navigation, and every refresh reads the index again to rebuild
 * the buttons and bind the shown panel. OnTabChange turns the index into a bound and enabled panel
 * after disabling the other two. The navigation supplies the recycler's id and the player's place
 * and may be null, so each use checks it first.
 */
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"

#include <utility>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// Without a navigation the id is 0, and the reads that take it then look for object 0.
int32_t RecycleWorkbenchViewModel::ObjectId() const {
  const auto& navigation = Navigation();
  return navigation ? navigation->ObjectId() : 0;
}

void RecycleWorkbenchViewModel::OnEnabled() {
  Base::OnEnabled();
  // The callback holds a bare `this`, so it is set for the enabled time alone and OnDisabled
  // clears it. It is in place before SetIndex, so a change reported there reaches OnTabChange too.
  _tabs.OnChanged = [this] { OnTabChange(); };
  const auto& navigation = Navigation();
  _tabs.SetIndex(navigation ? static_cast<int32_t>(navigation->TabToOpen()) : 0);
  FillTabs();
  // The check has to run before the reminder is built, because it also fills _objectTypeId, which
  // the reminder takes.
  if (HasFullyCraftedResult()) {
    CraftingFinishedReminderLocalNotification(_objectTypeId, -1).Cancel();
  }
}

void RecycleWorkbenchViewModel::OnDisabled() {
  Base::OnDisabled();
  _tabs.OnChanged = nullptr;
}

void RecycleWorkbenchViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  WorkbenchFormReads::Subscribe(subscriber, guard, ObjectId());
}

void RecycleWorkbenchViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  // A recycler removed elsewhere, or a scene left, cannot be worked at: the form closes.
  if (!WorkbenchFormReads::IsPresent(guard, ObjectId())) {
    if (const auto& navigation = Navigation()) navigation->Close();
    // Going on would bind and enable a panel for a recycler that is not there.
    return;
  }
  UserEquipment->Set(Inventory);
  FillTabs();
  OnTabChange();
}

void RecycleWorkbenchViewModel::OnTabButtonClick(
    const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  _tabs.Click(clickedTab);
  SelectedTabIndex.Set(clickedTab->Id());
  // The log takes the tab from _tabs, not from the button, so it has to follow Click.
  LogOpenTab();
}

std::vector<TabButtonViewModel::TabData> RecycleWorkbenchViewModel::GetTabsData() {
  std::vector<TabButtonViewModel::TabData> tabs;
  for (const RecycleWorkbenchTabs tab :
       {RecycleWorkbenchTabs::Upgrade, RecycleWorkbenchTabs::Recycler,
        RecycleWorkbenchTabs::Equipment}) {
    TabButtonViewModel::TabData data;
    data.FormId = static_cast<int32_t>(tab);
    data.Select = static_cast<int32_t>(tab) == _tabs.Index();
    // The form owns Tabs and the buttons keep this callback, so a strong pointer would close a
    // cycle and keep the form alive.
    data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
      if (const auto self = weak.lock()) self->OnTabButtonClick(button);
    };
    data.HasReward = tab == RecycleWorkbenchTabs::Recycler && HasFullyCraftedResult();
    data.TabName = GetTabName(tab);
    tabs.push_back(std::move(data));
  }
  return tabs;
}

std::string RecycleWorkbenchViewModel::GetTabName(RecycleWorkbenchTabs tab) {
  if (tab != RecycleWorkbenchTabs::Upgrade) return "";
  auto guard = _guardService->ReadOrUseCurrent();
  return WorkbenchFormReads::LevelCaption(guard, *_static, *_localization, ObjectId());
}

bool RecycleWorkbenchViewModel::HasFullyCraftedResult() {
  auto guard = _guardService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  // When the object is not found, _objectTypeId keeps its last value; it is 0 until one has been
  // found.
  if (const auto object = scene ? scene->Object(ObjectId()) : nullptr) {
    _objectTypeId = static_cast<int32_t>(object->TypeId);
  }
  return WorkbenchFormReads::HasFullyCraftedResult(guard, ObjectId());
}

void RecycleWorkbenchViewModel::LogOpenTab() {
  Base::LogOpenTab(ToString(static_cast<RecycleWorkbenchTabs>(_tabs.Index())));
}

void RecycleWorkbenchViewModel::FillTabs() {
  core::CollectionSetterExtensions::Set(Tabs, GetTabsData());
}

void RecycleWorkbenchViewModel::OnTabChange() {
  const auto& navigation = Navigation();
  if (!navigation) return;
  // A panel that reports empty members is skipped. Each case disables the other panels before it
  // binds its own, as all three work on the same Inventory.
  const auto disable = [](core::ViewModel& panel) {
    if (!panel.HasEmptyMembers()) panel.Disable();
  };
  switch (static_cast<RecycleWorkbenchTabs>(_tabs.Index())) {
    case RecycleWorkbenchTabs::Recycler:
      disable(*BenchUpgrade);
      disable(*UserEquipment);
      Recycler->Set(navigation->PlayerPlace(), navigation->ObjectId(), Inventory);
      Recycler->Enable();
      Inventory->SetPutAllVisibilty(false);
      break;
    case RecycleWorkbenchTabs::Upgrade:
      disable(*Recycler);
      disable(*UserEquipment);
      BenchUpgrade->Set(navigation->PlayerPlace(), navigation->ObjectId(), Inventory,
                        [weak = std::weak_ptr<RecycleWorkbenchFormNavigation>(navigation)] {
                          if (const auto open = weak.lock()) open->Close();
                        });
      BenchUpgrade->Enable();
      break;
    case RecycleWorkbenchTabs::Equipment:
      disable(*Recycler);
      disable(*BenchUpgrade);
      UserEquipment->Set(Inventory);
      UserEquipment->Enable();
      Inventory->SetPutAllVisibilty(false);
      break;
  }
}

}  // namespace game
