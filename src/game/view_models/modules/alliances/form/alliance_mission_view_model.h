#pragma once

// The alliance form's missions tab: the category bar, then either the panel of the selected
// category's mission or a locked panel counting down to that category's next mission, and a
// countdown to the alliance's next mission. Refreshed by the player's and the alliance's
// mission events. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_active_mission_view_model.h"
#include "game/view_models/modules/alliances/form/mission_tab_view_model.h"

namespace game {

class IStaticDataService;

class AllianceMissionViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // {0} the category's name in lower case.
  static constexpr const char* NameKey = "l10n:alliance-form/mission-tab/name?id={0}#label";

  std::shared_ptr<CountdownTimerViewModel> LockedMissionTimer =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<CountdownTimerViewModel> NextMissionCountdown =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<MissionTabViewModel> Tabs = std::make_shared<MissionTabViewModel>();
  std::shared_ptr<AllianceActiveMissionViewModel> ActiveMission =
      std::make_shared<AllianceActiveMissionViewModel>();
  core::BoolProperty IsMissionActive;
  core::StringProperty MissionName;

  VIEW_MODEL(AllianceMissionViewModel, RootGameplayRefreshableViewModel,
             VM_FIELD(LockedMissionTimer), VM_FIELD(NextMissionCountdown), VM_FIELD(Tabs),
             VM_FIELD(ActiveMission), VM_FIELD(IsMissionActive), VM_FIELD(MissionName))

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The category the tab opens on: the player's first mission whose reward waits, else the
  // first the tab shows, else the schedule's current one (Experience when it cannot answer).
  AllianceMissionCategory CategoryToOpen(const IGameplayModelReadonly& model,
                                         const StaticAllianceMissionsData* statics);
  // One warning per enabling.
  void WarnOnce(const std::string& what);

  bool _warned = false;
  base::HandlerId _clicks = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
