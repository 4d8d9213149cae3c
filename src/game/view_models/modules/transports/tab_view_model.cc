/*
 * Keeps one selected tab id in step between the button strip, the observable properties and the
 * listeners. Set turns a list of ids into button data, marks one as selected and gives each button
 * a callback into OnTabButtonClick. That callback moves the selection from the old button to the
 * clicked one and then publishes the id.
 */
#include "game/view_models/modules/transports/tab_view_model.h"

#include <algorithm>

#include "core/view_models/collection_setters.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& TabsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("TabViewModel");
  return log;
}

}  // namespace

TabViewModel::TabViewModel(const std::vector<int32_t>& tabsIndexes) { Set(tabsIndexes, 0); }

void TabViewModel::Set(const std::vector<int32_t>& tabsIndexes, int32_t selectedIndex) {
  if (tabsIndexes.empty()) {
    _selectedTab = nullptr;
    core::CollectionSetterExtensions::Set(Tabs, std::vector<TabButtonData>());
    TabsCount.Set(0);
    return;
  }
  if (std::find(tabsIndexes.begin(), tabsIndexes.end(), selectedIndex) == tabsIndexes.end()) {
    // With ids {1} and a requested 0, the strip selects 1.
    selectedIndex = tabsIndexes.front();
  }
  _selectedTabIndex = selectedIndex;
  std::vector<TabButtonData> tabs;
  tabs.reserve(tabsIndexes.size());
  for (const int32_t id : tabsIndexes) {
    TabButtonData data;
    data.FormId = id;
    data.Select = id == _selectedTabIndex;
    // The callback holds a bare `this`, so the buttons must not outlive this strip.
    data.OnClick = [this](const std::shared_ptr<core::ISelectable>& tab) { OnTabButtonClick(tab); };
    data.HasReward = false;
    tabs.push_back(std::move(data));
  }
  core::CollectionSetterExtensions::Set(Tabs, tabs);
  TabsCount.Set(static_cast<int32_t>(tabsIndexes.size()));
}

void TabViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  // Compared by id, so a repeated click does not switch the selected tab off.
  if (_selectedTab && _selectedTab->Id() != clickedTab->Id()) {
    _selectedTab->SetSelected(false);
  }
  _selectedTab = clickedTab;
  _selectedTab->SetSelected(true);
  _selectedTabIndex = clickedTab->Id();
  SelectedTab.Set(_selectedTabIndex);
  // Raised last, so a listener that reads SelectedTabIndex() gets the new id.
  SelectedItemChanges.Raise(_selectedTabIndex);
}

void TabViewModel::SetSelectedTabIndex(int32_t position) {
  _selectedTabIndex = position;
  if (position < 0 || position >= Tabs.Count()) {
    TabsLog().WarnFormat("No tab at position {0} of {1}", position, Tabs.Count());
    return;
  }
  Tabs.At(position)->OnTabClick();
}

}  // namespace game
