#pragma once

// The HUD button that offers the free premium effects of a rewarded video, else leads to the
// session chests, with a countdown to the next free-effects video and to the next session chest.
// The countdowns' expiry refreshes the button, each through one subscription replaced at every
// refresh and dropped when the button is disabled. Main thread.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

enum class AdButtonState : int32_t {
  ShowSessionChest = 0,
  ShowFreePremium = 1,
  None = 2,
};

// A session chest can be opened now: one is held, or the period since the last giving has passed
// and the daily limit is not reached.
bool CanOpenSessionChest(const IGameplayModelReadonly& model, const IStaticDataService& statics,
                         base::DateTime now);

class AdsHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  std::shared_ptr<CountdownTimerViewModel> TimeToNextSession =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<CountdownTimerViewModel> TimeToNextFreeEffect =
      std::make_shared<CountdownTimerViewModel>();
  core::BoolProperty IsEnabled;
  core::BoolProperty CanOpenChest;
  core::IntProperty ButtonState;

  VIEW_MODEL(AdsHudButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(TimeToNextSession),
             VM_FIELD(TimeToNextFreeEffect), VM_FIELD(IsEnabled), VM_FIELD(CanOpenChest),
             VM_FIELD(ButtonState), VM_COMMAND(OnClick), VM_COMMAND(OnPremiumClick))

  // Opens the main quest form at its session chests.
  void OnClick();
  // Opens the free premium effects popup.
  void OnPremiumClick();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  AdButtonState State(const IGameplayModelReadonly& model, base::DateTime now) const;
  double SecondsToNextChest(const IGameplayModelReadonly& model, base::DateTime now) const;

  bool _isSessionChestEnabled = false;
  bool _isFreePremiumEnabled = false;
  base::EventSubscription<> _nextFreeEffectExpired;
  base::EventSubscription<> _nextSessionExpired;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
