#pragma once

// The player information tab of the settings form: the hero's identity above three inner tabs,
// crafting (the home sector's benches and the bonuses), development and defence (the sector's
// level of that kind and what the next one requires). Every enable opens the crafting tab; a
// change of inner tab refreshes the tab once to show the other development kind. Main thread.

#include <cstdint>
#include <memory>

#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/settings_form/crafting_tab_view_model.h"
#include "game/view_models/modules/settings_form/hero_info_view_model.h"
#include "game/view_models/modules/settings_form/sector_level_tab_view_model.h"

namespace game {

class UserInfoTabViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // The inner tabs, in button order.
  enum class UserInfoTab : int32_t { Crafting = 0, Development = 1, Defense = 2 };

  std::shared_ptr<HeroInfoViewModel> HeroInfo = std::make_shared<HeroInfoViewModel>();
  std::shared_ptr<CraftingTabViewModel> Crafting = std::make_shared<CraftingTabViewModel>();
  std::shared_ptr<SectorLevelTabViewModel> SectorLevel =
      std::make_shared<SectorLevelTabViewModel>();
  core::IntProperty TabIndex;
  core::Collection<TabButtonViewModel> Tabs;

  VIEW_MODEL(UserInfoTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(HeroInfo),
             VM_FIELD(Crafting), VM_FIELD(SectorLevel), VM_FIELD(TabIndex), VM_FIELD(Tabs))

  TabButtonViewModel::TabData GetTabData(UserInfoTab tab);
  // The inner tab buttons' click. An id outside UserInfoTab opens the crafting tab (warned).
  void OnTabChange(const std::shared_ptr<core::ISelectable>& selected);

  UserInfoTab SelectedTab() const noexcept { return _selectedTab; }

 protected:
  void OnEnabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::weak_ptr<core::ISelectable> _openedTab;
  UserInfoTab _selectedTab = UserInfoTab::Crafting;
};

}  // namespace game
