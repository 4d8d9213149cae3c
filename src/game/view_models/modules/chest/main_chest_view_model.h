#pragma once

// The chest form "ChestForm" of a container of the current scene: the tabs over the player's
// pockets and backpack panel, the container's contents (ChestTab), the hero's inventory and
// equipment (UserEquipment) and, for a chest of the player's own sector, its upgrade (Upgrade).
// The shown tab is set up with the container and the player's place, becomes the panel's
// behaviour and is enabled; a tab shown before is disabled. The tab row is built once an opening;
// a tab to open that the row does not list opens the container tab. The form closes when a
// take-all leaves the container's regular slots empty, when an upgrade started on its upgrade tab
// completes, and when the container or the current scene has gone.
//
// Threads: main thread only; the tab buttons' clicks and the tabs' close callbacks hold the form
// weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/main_chest_form_navigation.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/chest/inventory_sector_view_model.h"
#include "game/view_models/modules/chest/scene_object_upgrade_view_model.h"
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"
#include "game/view_models/modules/equipment/inventory_content_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

class MainChestViewModel : public WindowGameplayRefreshableViewModel<MainChestFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<MainChestFormNavigation>;

 public:
  static constexpr std::string_view BenchLevelKey = WorkbenchFormReads::BenchLevelKey;

  core::Collection<TabButtonViewModel> Tabs;
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<InventoryContentViewModel> UserEquipment =
      std::make_shared<InventoryContentViewModel>();
  std::shared_ptr<InventorySectorViewModel> ChestTab = std::make_shared<InventorySectorViewModel>();
  std::shared_ptr<SceneObjectUpgradeViewModel> Upgrade =
      std::make_shared<SceneObjectUpgradeViewModel>();
  // The id of the tab button clicked last; 0 until the first click.
  core::IntProperty SelectedTabIndex;

  VIEW_MODEL(MainChestViewModel, Base, VM_FIELD(Tabs), VM_FIELD(Inventory), VM_FIELD(UserEquipment),
             VM_FIELD(ChestTab), VM_FIELD(Upgrade), VM_FIELD(SelectedTabIndex))

  MainChestViewModel() = default;

  // The ChestTabs value shown; setting it shows that tab while the form is enabled.
  int32_t SelectedIndex() const noexcept { return _tabs.Index(); }
  void SetSelectedIndex(int32_t value) { _tabs.SetIndex(value); }

  // The click of every tab button: selects it, shows its tab and logs it.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);
  // Closes the form unless it is closed already.
  void CloseOnTakeAll();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Whether the row lists the tab: the upgrade only for a chest of the player's own sector.
  static bool IsListed(core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId,
                       ChestTabs tab);
  std::vector<TabButtonViewModel::TabData> GetTabsData(
      core::GuardRef<IGameplayModelReadonly> guard);
  std::string GetTabName(core::GuardRef<IGameplayModelReadonly> guard, ChestTabs tab);
  // Sets up and enables the shown tab and disables the others that were enabled.
  void OnTabChange();
  int32_t ObjectId() const;

  BenchFormTabs _tabs;
  bool _tabsBuilt = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
