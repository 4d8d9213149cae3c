#pragma once

// The category bar of the alliance missions tab: one button per category with the state of the
// player's mission in it. The selected category is chosen by the tab's first refresh, kept
// across refreshes, replaced by a click and forgotten when the bar is disabled. Main thread,
// filled under the tab's read guard.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"
#include "game/view_models/modules/alliances/form/mission_tab_button_view_model.h"

namespace game {

class IStaticDataService;
struct StaticAllianceMissionsData;

// The state a category's button shows for the player's missions.
MissionTabState MissionTabStateOf(const IGameplayModelReadonly& model,
                                  const StaticAllianceMissionsData* statics,
                                  AllianceMissionCategory category);

class MissionTabViewModel final : public core::SimpleViewModel {
 public:
  // {0} the category's name in lower case.
  static constexpr const char* MissionTabNameKey =
      "l10n:alliance-form/mission-tab/header/tab-button?tab={0}#label";

  core::Collection<MissionTabButtonViewModel> Tabs;
  // The category of the last click; Set does not change it.
  core::IntProperty SelectedTab;
  // The clicked category, after each click.
  base::MulticastEvent<int32_t> SelectedItemChanges;

  VIEW_MODEL(MissionTabViewModel, core::SimpleViewModel, VM_FIELD(Tabs), VM_FIELD(SelectedTab))

  // One button per category of `tabsIndexes`, in order, `selectedTab` selected; buttons are
  // reused by position.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const std::vector<int32_t>& tabsIndexes,
           int32_t selectedTab);
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab);

  std::optional<int32_t> SelectedTabIndex() const noexcept { return _selectedTabIndex; }
  // Acts as a click on the button of `value`; InvalidOperationException without one.
  void SetSelectedTabIndex(int32_t value);

 protected:
  void OnDisabled() override;

 private:
  std::optional<int32_t> _selectedTabIndex;
  std::shared_ptr<core::ISelectable> _selectedTab;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
