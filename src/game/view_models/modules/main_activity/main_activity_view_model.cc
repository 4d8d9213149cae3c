/*
 * Refresh settles which tab opens, fills the contents and builds the tab row; later clicks on the
 * row's buttons swap the contents. The steps share _selectedTabIndex, so it has to be set before
 * the row is built, the contents are switched or the tab is logged. _mountId is stored while the
 * row is built and read again when the mount tab is clicked.
 */
#include "game/view_models/modules/main_activity/main_activity_view_model.h"

#include <utility>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

// Refresh and GetTabsData both ask this function, so the fallback tab and the row cannot disagree.
// A value outside the enum passes the switch and counts as not listed, which makes Refresh open
// the inventory.
bool IsListed(MainActivityFormTabs tab, bool mountOnScene, bool repairEnabled) {
  switch (tab) {
    case MainActivityFormTabs::InventoryTab:
    case MainActivityFormTabs::CraftTab:
      return true;
    case MainActivityFormTabs::MountTab:
      return mountOnScene;
    case MainActivityFormTabs::RepairTab:
      return repairEnabled;
  }
  return false;
}

// The order here is the order of the buttons in the row. A new tab needs an entry here as well as
// a case in IsListed, or it gets no button.
constexpr MainActivityFormTabs kAllTabs[] = {
    MainActivityFormTabs::InventoryTab, MainActivityFormTabs::MountTab,
    MainActivityFormTabs::CraftTab, MainActivityFormTabs::RepairTab};

}  // namespace

void MainActivityViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  const auto& navigation = Navigation();
  // SetTabs dereferences Navigation() without a check of its own and relies on this return.
  if (!navigation) return;
  // A tab the row will not list opens the inventory, which it always lists.
  const bool mountOnScene = ReachableMount(guard).has_value();
  MainActivityFormTabs tab = navigation->TabToOpen;
  if (!IsListed(tab, mountOnScene, IsRepairEnabled())) tab = MainActivityFormTabs::InventoryTab;
  _selectedTabIndex = static_cast<int32_t>(tab);
  SelectedTabIndex.Set(_selectedTabIndex);
  _selectedIndex = navigation->IndexToOpen;
  Craft->Set(_selectedIndex);
  UserEquipment->Set(Inventory);
  Repair->Set(Inventory);
  // Comes after _selectedTabIndex is assigned, because the row marks its selected button by it and
  // the mount is set up only when its tab is the one opening.
  SetTabs(guard);
  LogOpenTab();
}

void MainActivityViewModel::OnClose() {
  Base::OnClose();
  auto guard = _guardService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* map = model.HasUser() ? model.User().Map() : nullptr;
  if (map && map->IsOutScene()) (void)_eventPopupOpener.TryShowPopup(guard);
}

// Looks at the front transport alone: when that one is null or out of reach the result is empty,
// even if a later one could be reached.
std::optional<int32_t> MainActivityViewModel::ReachableMount(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* transports = model.HasUser() ? model.User().Transports() : nullptr;
  if (!transports || transports->All().empty()) return std::nullopt;
  const auto& first = transports->All().front();
  if (!first || !transports->CanReach(*first)) return std::nullopt;
  return first->Id;
}

void MainActivityViewModel::SetTabs(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto mount = ReachableMount(guard);
  if (!mount) {
    core::CollectionSetterExtensions::Set(Tabs, GetTabsData(false));
    if (!Mount->HasEmptyMembers()) Mount->Disable();
    return;
  }
  _mountId = mount;
  core::CollectionSetterExtensions::Set(Tabs, GetTabsData(true));
  if (_selectedTabIndex == static_cast<int32_t>(MainActivityFormTabs::MountTab)) {
    Mount->Set(Navigation()->PlayerPlace, _mountId, Inventory);
  } else if (!Mount->HasEmptyMembers()) {
    // The mount tab is listed but another one opens, so the mount content stays off until a click
    // sets it up through SwitchInventory.
    Mount->Disable();
  }
}

// A missing settings service and missing skills settings both count as switched off.
bool MainActivityViewModel::IsRepairEnabled() const {
  const auto settings = _settings ? _settings->Get<SkillsSettings>() : nullptr;
  return settings && settings->Enabled;
}

std::vector<TabButtonViewModel::TabData> MainActivityViewModel::GetTabsData(bool mountOnScene) {
  const bool repairEnabled = IsRepairEnabled();
  std::vector<TabButtonViewModel::TabData> tabs;
  for (const MainActivityFormTabs tab : kAllTabs) {
    if (!IsListed(tab, mountOnScene, repairEnabled)) continue;
    TabButtonViewModel::TabData data;
    data.FormId = static_cast<int32_t>(tab);
    // The ids in kAllTabs are distinct, so at most one button starts selected.
    data.Select = data.FormId == _selectedTabIndex;
    // The form owns the buttons, so a strong capture could keep both alive; a click after the form
    // is gone does nothing.
    data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
      if (const auto self = weak.lock()) self->OnTabButtonClick(button);
    };
    tabs.push_back(std::move(data));
  }
  return tabs;
}

void MainActivityViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  const auto selected = _selectedTab.lock();
  // Comparing ids keeps a second click on the same tab from deselecting it first. An empty or
  // expired earlier button is skipped.
  if (selected && selected->Id() != clickedTab->Id()) selected->SetSelected(false);
  _selectedTab = clickedTab;
  clickedTab->SetSelected(true);
  _selectedTabIndex = clickedTab->Id();
  SelectedTabIndex.Set(_selectedTabIndex);
  SwitchInventory(_selectedTabIndex);
  LogOpenTab();
}

// Turns the other contents off before setting up the chosen one, since all three work on the same
// Inventory panel.
void MainActivityViewModel::SwitchInventory(int32_t selectedTabIndex) {
  const auto safeDisable = [](core::ViewModel& content) {
    if (!content.HasEmptyMembers()) content.Disable();
  };
  switch (static_cast<MainActivityFormTabs>(selectedTabIndex)) {
    case MainActivityFormTabs::InventoryTab:
      safeDisable(*Mount);
      safeDisable(*Repair);
      UserEquipment->Set(Inventory);
      UserEquipment->Enable();
      break;
    case MainActivityFormTabs::RepairTab:
      safeDisable(*Mount);
      safeDisable(*UserEquipment);
      Repair->Set(Inventory);
      Repair->Enable();
      break;
    case MainActivityFormTabs::MountTab: {
      const auto& navigation = Navigation();
      // Checked before anything is disabled, so without a mount id or navigation the content shown
      // so far stays.
      if (!_mountId || !navigation) break;
      safeDisable(*UserEquipment);
      safeDisable(*Repair);
      Mount->Set(navigation->PlayerPlace, _mountId, Inventory);
      Mount->Enable();
      break;
    }
    case MainActivityFormTabs::CraftTab:
      break;
  }
}

void MainActivityViewModel::LogOpenTab() {
  Base::LogOpenTab(ToString(static_cast<MainActivityFormTabs>(_selectedTabIndex)));
}

}  // namespace game
