#pragma once

// The recycler's form "RecycleWorkbenchForm": three tabs over the player's pockets and backpack
// panel, the recycler's upgrade (BenchUpgrade), the recycler panel (Recycler) and the hero's
// equipment (UserEquipment). The shown tab's panel is bound to the inventory panel and enabled,
// the others disabled; the tab row is filled again on every refresh, which selects the shown tab
// again and logs it. The upgrade tab's caption carries the recycler's level, the recycler tab's
// button shows its mark while a finished item waits in the recycler. Opening the form withdraws
// the reminder push of a finished item. A form whose recycler has left the current scene closes.
//
// Threads: main thread only; the tab buttons' clicks and the upgrade's completion hold the form
// or its navigation weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/chest/scene_object_upgrade_view_model.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_tabs.h"
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"
#include "game/view_models/modules/equipment/inventory_content_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/recycle/recycle_view_model.h"

namespace game {

class RecycleWorkbenchViewModel
    : public WindowGameplayRefreshableViewModel<RecycleWorkbenchFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<RecycleWorkbenchFormNavigation>;

 public:
  static constexpr std::string_view BenchLevelKey = "l10n:workbench/craft/recipe-item/level#label";

  core::Collection<TabButtonViewModel> Tabs;
  core::IntProperty SelectedTabIndex;
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<RecycleViewModel> Recycler = std::make_shared<RecycleViewModel>();
  std::shared_ptr<InventoryContentViewModel> UserEquipment =
      std::make_shared<InventoryContentViewModel>();
  std::shared_ptr<SceneObjectUpgradeViewModel> BenchUpgrade =
      std::make_shared<SceneObjectUpgradeViewModel>();

  VIEW_MODEL(RecycleWorkbenchViewModel, Base, VM_FIELD(Tabs), VM_FIELD(SelectedTabIndex),
             VM_FIELD(Inventory), VM_FIELD(Recycler), VM_FIELD(UserEquipment),
             VM_FIELD(BenchUpgrade))

  RecycleWorkbenchViewModel() = default;

  // The click of every tab button: selects it, shows its tab and logs it.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::vector<TabButtonViewModel::TabData> GetTabsData();
  std::string GetTabName(RecycleWorkbenchTabs tab);
  // A finished item lies in the recycler's Crafting slot; remembers the recycler's type.
  bool HasFullyCraftedResult();
  // Binds and enables the shown tab's panel and disables the others.
  void OnTabChange();
  void LogOpenTab();
  void FillTabs();
  int32_t ObjectId() const;

  BenchFormTabs _tabs;
  int32_t _objectTypeId = 0;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
