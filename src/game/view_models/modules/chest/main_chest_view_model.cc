/*
 * Chooses which of three tabs fills the chest form and keeps that choice tied to the container
 * named by the navigation. OnEnabled selects a tab, the change callback leads to OnTabChange, and
 * that binds one tab to the shared Inventory panel and disables the other two. Refresh first
 * checks that the container is still there, then builds the tab row on the first pass of an
 * opening. Take-all, a finished upgrade and a vanished container all close the form through
 * CloseOnTakeAll.
 */
#include "game/view_models/modules/chest/main_chest_view_model.h"

#include <utility>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

const ISpScenesWrapperReadonly* ChestFormScenes(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Scenes() : nullptr;
}

}  // namespace

int32_t MainChestViewModel::ObjectId() const {
  const auto& navigation = Navigation();
  return navigation ? navigation->SceneObjectId() : 0;
}

void MainChestViewModel::OnEnabled() {
  Base::OnEnabled();
  _tabsBuilt = false;
  // Wired before SetIndex below so that the first selection already reaches OnTabChange;
  // OnDisabled drops this callback again.
  _tabs.OnChanged = [this] { OnTabChange(); };
  const auto& navigation = Navigation();
  ChestTabs tab = navigation ? navigation->TabToOpen() : ChestTabs::ChestStorage;
  {
    // The guard is confined to this block and let go before SetIndex, whose callback sets up and
    // enables a tab. A request for Upgrade on an object that is not a chest ends as ChestStorage.
    auto guard = _guardService->ReadOrUseCurrent();
    if (!IsListed(guard, ObjectId(), tab)) tab = ChestTabs::ChestStorage;
  }
  _tabs.SetIndex(static_cast<int32_t>(tab));
}

void MainChestViewModel::OnDisabled() {
  Base::OnDisabled();
  // Cleared before Deselect, so that dropping the selection cannot set up a tab in a form that is
  // being disabled.
  _tabs.OnChanged = nullptr;
  _tabs.Deselect();
}

void MainChestViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  // Only to see the container or the scene go; the tab row is built once an opening.
  const auto* scenes = ChestFormScenes(*guard.Model());
  if (!scenes) return;
  subscriber.Enable(scenes->OnChanged);
  if (const auto* scene = scenes->Current()) subscriber.Enable(scene->OnChanged());
}

void MainChestViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  // A container that has left the current scene, or a scene left, cannot be used: the form closes.
  if (!WorkbenchFormReads::IsPresent(guard, ObjectId())) {
    CloseOnTakeAll();
    return;
  }
  // Later refreshes stop here, so model changes neither rebuild the row nor bind the shown tab
  // again; OnEnabled resets the flag for the next opening.
  if (_tabsBuilt) return;
  _tabsBuilt = true;
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* hero = model.User().Hero()) {
    UserEquipment->Equipment->Set(static_cast<int32_t>(hero->Gender()), false);
  }
  core::CollectionSetterExtensions::Set(Tabs, GetTabsData(guard));
  OnTabChange();
}

void MainChestViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  _tabs.Click(clickedTab);
  SelectedTabIndex.Set(clickedTab->Id());
  LogOpenTab(ToString(static_cast<ChestTabs>(_tabs.Index())));
}

void MainChestViewModel::CloseOnTakeAll() {
  const auto& navigation = Navigation();
  if (navigation && !navigation->IsClosed()) navigation->Close();
}

bool MainChestViewModel::IsListed(core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId,
                                  ChestTabs tab) {
  switch (tab) {
    case ChestTabs::ChestStorage:
    case ChestTabs::InventoryContent:
      return true;
    case ChestTabs::Upgrade: {
      const auto* scenes = ChestFormScenes(*guard.Model());
      const auto* scene = scenes ? scenes->Current() : nullptr;
      const auto object = scene ? scene->Object(objectId) : nullptr;
      // A non-null object implies that scenes is non-null too, so the short circuit makes the last
      // call valid.
      return object && object->IsChest() && scenes->IsSectorCurrent();
    }
  }
  return false;
}

std::vector<TabButtonViewModel::TabData> MainChestViewModel::GetTabsData(
    core::GuardRef<IGameplayModelReadonly> guard) {
  std::vector<TabButtonViewModel::TabData> tabs;
  for (const ChestTabs tab :
       {ChestTabs::Upgrade, ChestTabs::ChestStorage, ChestTabs::InventoryContent}) {
    if (!IsListed(guard, ObjectId(), tab)) continue;
    TabButtonViewModel::TabData data;
    data.FormId = static_cast<int32_t>(tab);
    data.Select = static_cast<int32_t>(tab) == _tabs.Index();
    // The form owns the buttons through Tabs, so a strong capture would form a cycle and keep the
    // form alive.
    data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
      if (const auto self = weak.lock()) self->OnTabButtonClick(button);
    };
    data.TabName = GetTabName(guard, tab);
    tabs.push_back(std::move(data));
  }
  return tabs;
}

std::string MainChestViewModel::GetTabName(core::GuardRef<IGameplayModelReadonly> guard,
                                           ChestTabs tab) {
  if (tab != ChestTabs::Upgrade) return "";
  return WorkbenchFormReads::LevelCaption(guard, *_static, *_localization, ObjectId());
}

void MainChestViewModel::OnTabChange() {
  const auto& navigation = Navigation();
  if (!navigation) return;
  const auto safeDisable = [](core::ViewModel& tab) {
    if (!tab.HasEmptyMembers()) tab.Disable();
  };
  const auto close = [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->CloseOnTakeAll();
  };
  // The tabs share one Inventory panel, so in each case the other two are disabled before the
  // shown one takes it over, and Set precedes Enable so that the tab starts fully bound. An index
  // that matches no case changes nothing.
  switch (static_cast<ChestTabs>(_tabs.Index())) {
    case ChestTabs::Upgrade:
      safeDisable(*ChestTab);
      safeDisable(*UserEquipment);
      Upgrade->Set(navigation->PlayerPlace(), navigation->SceneObjectId(), Inventory, close);
      Upgrade->Enable();
      break;
    case ChestTabs::ChestStorage:
      safeDisable(*UserEquipment);
      safeDisable(*Upgrade);
      ChestTab->Set(Inventory, navigation->SceneObjectId(), navigation->PlayerPlace());
      ChestTab->SetOnTakeAllCallback(close);
      ChestTab->Enable();
      break;
    case ChestTabs::InventoryContent:
      safeDisable(*ChestTab);
      safeDisable(*Upgrade);
      UserEquipment->Set(Inventory);
      UserEquipment->Enable();
      break;
  }
}

}  // namespace game
