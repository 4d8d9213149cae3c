#pragma once

// A bench's tabbed form over a craft panel TCraft (a WorkbenchBaseViewModel) and an upgrade panel
// TUpgrade (an UpgradeViewModel), above the player's pockets and backpack panel. The shown tab's
// panel is bound to the inventory panel (its Set) and enabled, the other disabled; the tab row is
// filled again on every refresh, which selects the shown tab again and logs it. The upgrade tab's
// caption carries the bench's level, the craft tab's button shows its mark while a finished item
// waits in the bench. A form whose bench has left the current scene closes.
//
// The raid bench's form derives from it; what does not depend on the panel types is compiled
// once (WorkbenchFormReads).
// Threads: main thread only; the tab buttons' clicks hold the form weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/upgrade_view_model.h"
#include "game/view_models/modules/crafting/worbench_upgrade_view_model.h"
#include "game/view_models/modules/crafting/workbench_base_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

struct SceneObjectType;

// What a bench form reads of its bench, under the caller's guard.
struct WorkbenchFormReads {
  static constexpr std::string_view BenchLevelKey = "l10n:workbench/craft/recipe-item/level#label";

  // Whether the current scene holds the object.
  static bool IsPresent(core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId);
  // The caption of the tab: the bench's level for BenchUpdate, empty for BenchCraft.
  static std::string TabName(core::GuardRef<IGameplayModelReadonly> guard,
                             const IStaticDataService& statics, core::ILocalization& localization,
                             int32_t objectId, WorkbenchTabs tab);
  // A building type's level: its lower levels plus one.
  static int32_t Level(const SceneObjectType& type, const IStaticDataService& statics);
  // The building's level in BenchLevelKey; empty without the
  // building or its type.
  static std::string LevelCaption(core::GuardRef<IGameplayModelReadonly> guard,
                                  const IStaticDataService& statics,
                                  core::ILocalization& localization, int32_t objectId);
  // A finished item lies in the building's Crafting slot and no order runs (a building without a
  // bench part runs none).
  static bool HasFullyCraftedResult(core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId);
  // The bench's storage, the player's crafting and the current scene (and the scene switch).
  static void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                        core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId);
};

// The shown tab of a tabbed bench form: the button shown selected, the tab's index, and the
// action a change of index runs (none while the form is disabled).
class BenchFormTabs {
 public:
  int32_t Index() const noexcept { return _index; }
  // Stores the index and runs the action.
  void SetIndex(int32_t value);
  // Deselects the button selected before when it is another, selects `clicked` and shows its tab.
  void Click(const std::shared_ptr<core::ISelectable>& clicked);
  // Shows the tab from code: the button selected before is forgotten (and deselected when it is
  // another tab's).
  void Change(int32_t index);
  // Deselects the button selected last, if it is still there, and forgets it.
  void Deselect();

  std::function<void()> OnChanged;

 private:
  std::weak_ptr<core::ISelectable> _selected;
  int32_t _index = 0;
};

template <class TCraft, class TUpgrade>
class WorkbenchFormBaseViewModel
    : public WindowGameplayRefreshableViewModel<WorkbenchFormNavigation> {
  static_assert(std::is_base_of_v<WorkbenchBaseViewModel, TCraft>, "TCraft is a bench panel");
  static_assert(std::is_base_of_v<UpgradeViewModel, TUpgrade>, "TUpgrade is an upgrade panel");
  using Base = WindowGameplayRefreshableViewModel<WorkbenchFormNavigation>;

 public:
  static constexpr std::string_view BenchLevelKey = WorkbenchFormReads::BenchLevelKey;

  core::Collection<TabButtonViewModel> Tabs;
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<TCraft> BenchCrafting = std::make_shared<TCraft>();
  std::shared_ptr<WorbenchUpgradeViewModel<TUpgrade>> BenchUpgrade =
      std::make_shared<WorbenchUpgradeViewModel<TUpgrade>>();
  core::IntProperty SelectedTabIndex;

  VIEW_MODEL(WorkbenchFormBaseViewModel, Base, VM_FIELD(Tabs), VM_FIELD(Inventory),
             VM_FIELD(BenchCrafting), VM_FIELD(BenchUpgrade), VM_FIELD(SelectedTabIndex))

  // The click of every tab button: selects it, shows its tab and logs it.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
    if (!clickedTab) return;
    _tabs.Click(clickedTab);
    SelectedTabIndex.Set(clickedTab->Id());
    LogOpenTab();
  }

 protected:
  WorkbenchFormBaseViewModel() = default;

  int32_t SelectedIndex() const noexcept { return _tabs.Index(); }

  // Shows the upgrade tab from code.
  void OpenUpgradeTab() { ChangeTab(WorkbenchTabs::BenchUpdate); }

  void ChangeTab(WorkbenchTabs tabToOpen) {
    _tabs.Change(static_cast<int32_t>(tabToOpen));
    SelectedTabIndex.Set(_tabs.Index());
    FillTabs();
    LogOpenTab();
  }

  void OnEnabled() override {
    Base::OnEnabled();
    _tabs.OnChanged = [this] { OnTabChange(); };
    const auto& navigation = this->Navigation();
    _tabs.SetIndex(navigation ? static_cast<int32_t>(navigation->TabToOpen()) : 0);
    FillTabs();
  }

  void OnDisabled() override {
    Base::OnDisabled();
    _tabs.OnChanged = nullptr;
  }

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override {
    Base::Subscribe(subscriber, guard);
    WorkbenchFormReads::Subscribe(subscriber, guard, ObjectId());
  }

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    Base::Refresh(guard);
    // A bench removed elsewhere, or a scene left, cannot be worked at: the form closes.
    if (!WorkbenchFormReads::IsPresent(guard, ObjectId())) {
      if (const auto& navigation = this->Navigation()) navigation->Close();
      return;
    }
    FillTabs();
    OnTabChange();
  }

  std::vector<TabButtonViewModel::TabData> GetTabsData() {
    std::vector<TabButtonViewModel::TabData> tabs;
    for (const WorkbenchTabs tab : {WorkbenchTabs::BenchUpdate, WorkbenchTabs::BenchCraft}) {
      TabButtonViewModel::TabData data;
      data.FormId = static_cast<int32_t>(tab);
      data.Select = static_cast<int32_t>(tab) == _tabs.Index();
      data.OnClick = [weak = this->WeakFrom(this)](const std::shared_ptr<core::ISelectable>& b) {
        if (const auto self = weak.lock()) self->OnTabButtonClick(b);
      };
      {
        auto guard = _guardService->ReadOrUseCurrent();
        data.HasReward = tab == WorkbenchTabs::BenchCraft &&
                         WorkbenchFormReads::HasFullyCraftedResult(guard, ObjectId());
        data.TabName = GetTabName(tab);
      }
      tabs.push_back(std::move(data));
    }
    return tabs;
  }

  std::string GetTabName(WorkbenchTabs tab) {
    if (tab == WorkbenchTabs::BenchCraft) return "";
    auto guard = _guardService->ReadOrUseCurrent();
    return WorkbenchFormReads::TabName(guard, *_static, *_localization, ObjectId(), tab);
  }

  void LogOpenTab() { Base::LogOpenTab(ToString(static_cast<WorkbenchTabs>(_tabs.Index()))); }

  // Binds and enables the shown tab's panel and disables the other one.
  void OnTabChange() {
    const auto& navigation = this->Navigation();
    if (!navigation) return;
    switch (static_cast<WorkbenchTabs>(_tabs.Index())) {
      case WorkbenchTabs::BenchCraft:
        if (!BenchUpgrade->HasEmptyMembers()) BenchUpgrade->Disable();
        BenchCrafting->Set(navigation->PlayerPlace(), navigation->SceneObjectId(), Inventory);
        BenchCrafting->Enable();
        break;
      case WorkbenchTabs::BenchUpdate:
        if (!BenchCrafting->HasEmptyMembers()) BenchCrafting->Disable();
        BenchUpgrade->Set(
            navigation->PlayerPlace(), navigation->SceneObjectId(),
            [weak = std::weak_ptr<WorkbenchFormNavigation>(navigation)] {
              if (const auto open = weak.lock()) open->Close();
            },
            Inventory);
        BenchUpgrade->Enable();
        break;
    }
  }

 private:
  int32_t ObjectId() const {
    const auto& navigation = this->Navigation();
    return navigation ? navigation->SceneObjectId() : 0;
  }

  void FillTabs() { core::CollectionSetterExtensions::Set(Tabs, GetTabsData()); }

  BenchFormTabs _tabs;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
