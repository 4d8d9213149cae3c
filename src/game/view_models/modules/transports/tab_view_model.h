#pragma once

// A small tab strip: one tab button per tab id, exactly one selected, each selection reported to
// the listeners of SelectedItemChanges (a selection of the selected tab too). Its owner fills it
// through Set whenever it refreshes. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/event_handlers.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/inventory/tab_button_view_model.h"

namespace game {

class TabViewModel final : public core::SimpleViewModel {
 public:
  TabViewModel() = default;
  // The strip of `tabsIndexes` with the first selected.
  explicit TabViewModel(const std::vector<int32_t>& tabsIndexes);

  core::Collection<TabButtonViewModel> Tabs;
  core::IntProperty SelectedTab;
  core::IntProperty TabsCount;
  // The id of each selected tab, raised after the selection.
  base::MulticastEvent<int32_t> SelectedItemChanges;

  VIEW_MODEL(TabViewModel, core::SimpleViewModel, VM_FIELD(Tabs), VM_FIELD(SelectedTab),
             VM_FIELD(TabsCount))

  // One button per id, in order, `selectedIndex` selected (the first id when it is not among
  // them). An empty list gives an empty strip with no selection and no event.
  void Set(const std::vector<int32_t>& tabsIndexes, int32_t selectedIndex);
  // The click callback of every tab button.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);

  // The selected tab's id.
  int32_t SelectedTabIndex() const noexcept { return _selectedTabIndex; }
  // Clicks the button at `position` of the strip; a position outside it only logs a warning.
  void SetSelectedTabIndex(int32_t position);

 private:
  int32_t _selectedTabIndex = 0;
  std::shared_ptr<core::ISelectable> _selectedTab;
};

}  // namespace game
