#pragma once

// The view model of the window "TransportForm", opened at the stable: the stable's upgrade and the
// horse screen as two tabs over one pockets and backpack panel of the hero. The upgrade tab is
// offered only when the stable's type keeps a storage; at most one of the two panels is enabled.
// A form with neither a transport nor a stable's transport shows the horse tab without a horse:
// the hero's panel, and horse gestures that send nothing.
//
// Ownership: the window owns the form; the form owns the strip and the panels. Threads: main
// thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/crafting/iterative_craft_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/transports/horse_view_model.h"
#include "game/view_models/modules/transports/navigation/transport_form_navigation.h"
#include "game/view_models/modules/transports/tab_view_model.h"

namespace game {

class TransportFormViewModel final
    : public WindowGameplayRefreshableViewModel<TransportFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<TransportFormNavigation>;

 public:
  std::shared_ptr<TabViewModel> Tabs = std::make_shared<TabViewModel>();
  std::shared_ptr<InventoryViewModel> Inventory = std::make_shared<InventoryViewModel>();
  std::shared_ptr<IterativeCraftViewModel> IterativeCraft =
      std::make_shared<IterativeCraftViewModel>();
  std::shared_ptr<HorseViewModel> Horse = std::make_shared<HorseViewModel>();

  VIEW_MODEL(TransportFormViewModel, Base, VM_FIELD(Tabs), VM_FIELD(Inventory),
             VM_FIELD(IterativeCraft), VM_FIELD(Horse))

  TransportFormViewModel() = default;

  // Shows the tab of the TransportTabs id; ArgumentException "Incorect tab Id" for another id.
  void TabsChanged(int32_t tabId);

  // The tab ids of the strip for a stable type with or without a storage, ascending.
  static std::vector<int32_t> TabIds(bool stableKeepsStorage);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<int32_t> _transportId;
  std::optional<base::HandlerId> _tabsHandler;
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
};

}  // namespace game
