#pragma once

// The player's own form "MainActivityForm": the tabs inventory, mount, craft and repair over one
// pockets and backpack panel. The inventory, repair and mount contents are switched by the tab
// shown (each makes itself the panel's behaviour when it is set up); the craft content is opened
// at the recipe of the navigation's item type. The mount tab is listed while the player's first
// transport can be reached, the repair tab while the server's skills are switched on. The form
// refreshes once an opening; a tab to open that the row does not list opens the inventory tab.
// Closing it on the world map may announce the map's running event.
//
// Threads: main thread only; the tab buttons' clicks hold the form weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/crafting/crafting_view_model.h"
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"
#include "game/view_models/modules/equipment/inventory_content_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/popups/map_event_popup_opener.h"
#include "game/view_models/modules/repair/repair_view_model.h"
#include "game/view_models/modules/transports/horse_view_model.h"

namespace game {

class MainActivityViewModel
    : public WindowGameplayRefreshableViewModel<MainActivityFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<MainActivityFormNavigation>;

 public:
  core::Collection<TabButtonViewModel> Tabs;
  std::shared_ptr<InventoryContentViewModel> UserEquipment =
      std::make_shared<InventoryContentViewModel>();
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<CraftingViewModel> Craft = std::make_shared<CraftingViewModel>();
  std::shared_ptr<HorseViewModel> Mount = std::make_shared<HorseViewModel>();
  std::shared_ptr<RepairViewModel> Repair = std::make_shared<RepairViewModel>();
  // The id of the tab shown.
  core::IntProperty SelectedTabIndex;
  std::shared_ptr<RecipeUpgradeIndicatorViewModel> RecipeStatus =
      std::make_shared<RecipeUpgradeIndicatorViewModel>();

  VIEW_MODEL(MainActivityViewModel, Base, VM_FIELD(Tabs), VM_FIELD(UserEquipment),
             VM_FIELD(Inventory), VM_FIELD(Craft), VM_FIELD(Mount), VM_FIELD(Repair),
             VM_FIELD(SelectedTabIndex), VM_FIELD(RecipeStatus))

  MainActivityViewModel() = default;

  // The click of every tab button: selects it, switches the contents and logs the tab.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Closes the form; on the world map, then asks for the map event popup.
  void OnClose() override;

 private:
  void SetTabs(core::GuardRef<IGameplayModelReadonly> guard);
  std::vector<TabButtonViewModel::TabData> GetTabsData(bool mountOnScene);
  bool IsRepairEnabled() const;
  // The player's first transport when the hero can reach it.
  static std::optional<int32_t> ReachableMount(core::GuardRef<IGameplayModelReadonly> guard);
  void SwitchInventory(int32_t selectedTabIndex);
  void LogOpenTab();

  std::weak_ptr<core::ISelectable> _selectedTab;
  int32_t _selectedTabIndex = 0;
  std::optional<int32_t> _selectedIndex;
  std::optional<int32_t> _mountId;
  MapEventPopupOpener _eventPopupOpener;
  // Optional: without it the repair tab is not listed.
  std::shared_ptr<ServerSettingsService> _settings = core::Pull<ServerSettingsService>().Get();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
