#pragma once

// The factions button of the location and map HUDs: a faction reward to claim, a running faction
// quest (and whether its giver is at hand in the home sector), and the countdown to the very first
// faction event. A tap opens the factions form. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class FactionsHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  // The server switched factions on; read at each enable.
  core::BoolProperty IsEnabled;
  core::BoolProperty HasReward;
  core::BoolProperty HasFactionQuest;
  // A faction quest runs and the hero is in the home sector.
  core::BoolProperty IsQuestGiverAvailable;
  // The faction quest giver's object; none without a faction quest.
  core::Property<std::optional<int32_t>> GiverSoId;
  std::shared_ptr<CountdownTimerViewModel> FirstEventCountdown =
      std::make_shared<CountdownTimerViewModel>();

  VIEW_MODEL(FactionsHudButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(IsEnabled),
             VM_FIELD(HasReward), VM_FIELD(HasFactionQuest), VM_FIELD(IsQuestGiverAvailable),
             VM_FIELD(GiverSoId), VM_FIELD(FirstEventCountdown), VM_COMMAND(OnClick))

  FactionsHudButtonViewModel() = default;

  // Opens the factions form at its status tab.
  void OnClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The giver of the player's first faction quest; none without one or when its scene lacks it.
  std::optional<int32_t> FactionQuestGiver(const IGameplayModelReadonly& model) const;
  void RefreshFirstEventCountdown(const IGameplayModelReadonly& model) const;

  bool _enabled = false;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
