#pragma once

// The tab strip of the factions form: the status tab, the three faction tabs with their reward
// and lock marks, and the information tab while the player has a faction quest. Exactly one shown
// button is selected; each selection is reported through SelectedItemChanges. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class FactionTabButtonViewModel;

struct FactionTabButtonData {
  // A FactionFormTabs value.
  int32_t FactionFormTabId = 0;
  std::function<void(const std::shared_ptr<FactionTabButtonViewModel>&)> OnClick;
  bool Selected = false;
};

class FactionTabButtonViewModel final : public RootGameplayRefreshableViewModel,
                                        public core::ISelectable,
                                        public core::ISettableViewModel<FactionTabButtonData> {
 public:
  using Data = FactionTabButtonData;

  core::BoolProperty TabSelected;
  core::BoolProperty HasReward;
  core::BoolProperty IsLocked;
  core::IntProperty IconIndex;
  // Left empty.
  core::StringProperty TabName;

  VIEW_MODEL(FactionTabButtonViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TabSelected),
             VM_FIELD(HasReward), VM_FIELD(IsLocked), VM_FIELD(IconIndex), VM_FIELD(TabName),
             VM_COMMAND(OnTabClick))

  FactionTabButtonViewModel() = default;

  bool Selected() const override { return TabSelected.Value(); }
  void SetSelected(bool value) override { TabSelected.Set(value); }
  int32_t Id() const override { return _id; }

  // Takes the tab and its callback; a selected record runs the click at once.
  void Set(const Data& data) override;
  // Hands the button to its callback; nothing while locked.
  void OnTabClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  int32_t _id = 0;
  // None for the status and information tabs.
  std::optional<FactionType> _factionType;
  decltype(Data::OnClick) _onClick;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class FactionTabViewModel final : public GameplayRefreshableViewModel {
 public:
  core::Collection<FactionTabButtonViewModel> Tabs;
  core::IntProperty SelectedTab;
  // The id of each selected tab, raised after the selection.
  base::MulticastEvent<int32_t> SelectedItemChanges;

  VIEW_MODEL(FactionTabViewModel, GameplayRefreshableViewModel, VM_FIELD(Tabs),
             VM_FIELD(SelectedTab))

  FactionTabViewModel() = default;

  // The tab ids to show, in order, and the one to select (the first id when it is not among
  // them); the buttons follow at the next refresh.
  void Set(std::vector<int32_t> tabsIndexes, int32_t selectedIndex);
  // The click callback of every button.
  void OnTabClick(const std::shared_ptr<FactionTabButtonViewModel>& clicked);

  // The selected tab's id.
  int32_t SelectedTabIndex() const noexcept { return _selectedTabIndex; }
  // Clicks the button at `position` of Tabs; a position outside it only logs a warning.
  void SetSelectedTabIndex(int32_t position);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::vector<int32_t> _tabsIndexes;
  int32_t _selectedTabIndex = 0;
  std::shared_ptr<FactionTabButtonViewModel> _selected;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
