#pragma once

// The view model of the window "FactionsForm": the status tab, the faction page shared by the
// three faction tabs, the information tab of the faction event quest and the tab strip. After
// each run of the tab handler only the shown tab is enabled.
//
// Ownership: the window owns the form, the form its four children; the strip's handler holds the
// form weakly. Threads: main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_info_tab_view_model.h"
#include "game/view_models/modules/factions/faction_status_view_model.h"
#include "game/view_models/modules/factions/faction_tab_view_model.h"
#include "game/view_models/modules/factions/faction_view_model.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"

namespace game {

class FactionsFormViewModel final
    : public WindowGameplayRefreshableViewModel<FactionsFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<FactionsFormNavigation>;

 public:
  std::shared_ptr<FactionStatusViewModel> FactionStatus =
      std::make_shared<FactionStatusViewModel>();
  std::shared_ptr<FactionViewModel> Faction = std::make_shared<FactionViewModel>();
  std::shared_ptr<AdventureQuestInfoTabViewModel> InfoTab =
      std::make_shared<AdventureQuestInfoTabViewModel>();
  std::shared_ptr<FactionTabViewModel> FactionTabs = std::make_shared<FactionTabViewModel>();

  VIEW_MODEL(FactionsFormViewModel, Base, VM_FIELD(FactionStatus), VM_FIELD(Faction),
             VM_FIELD(InfoTab), VM_FIELD(FactionTabs))

  FactionsFormViewModel() = default;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Shows the tab of `tabId` and only it.
  void OnTabChanged(int32_t tabId);

  std::optional<base::HandlerId> _tabHandler;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
