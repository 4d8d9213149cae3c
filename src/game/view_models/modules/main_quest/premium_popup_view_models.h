#pragma once

// The premium popups: the premium program popup with the ultra and the 30-day cards, which closes
// itself once the ultra premium is held; the effects popup listing every effect of a premium offer
// and buying the offer (or the held premium's upgrade to it) when it was opened with one; and the
// upgrade popup counting down the held premium and running the upgrade its card handed over,
// which closes itself once that premium is gone. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"
#include "game/view_models/modules/main_quest/navigation/premium_popup_navigations.h"
#include "game/view_models/modules/main_quest/navigation/premium_program_popup_navigation.h"
#include "game/view_models/modules/main_quest/premium_program_view_model.h"

namespace game {

class PremiumProgramPopupViewModel final
    : public WindowGameplayRefreshableViewModel<PremiumProgramPopupNavigation> {
  using Base = WindowGameplayRefreshableViewModel<PremiumProgramPopupNavigation>;

 public:
  std::shared_ptr<PremiumProgramViewModel> UltraPremium =
      std::make_shared<PremiumProgramViewModel>();
  std::shared_ptr<PremiumProgramViewModel> StandardPremium =
      std::make_shared<PremiumProgramViewModel>();

  VIEW_MODEL(PremiumProgramPopupViewModel, Base, VM_FIELD(UltraPremium), VM_FIELD(StandardPremium))

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool _closeAsked = false;
};

class PremiumEffectsPopupViewModel final
    : public WindowGameplayRefreshableViewModel<PremiumEffectsPopupNavigation> {
  using Base = WindowGameplayRefreshableViewModel<PremiumEffectsPopupNavigation>;

 public:
  core::Collection<PremiumEffectItemViewModel> Effects;
  core::BoolProperty CanBuy;
  core::StringProperty Price;

  VIEW_MODEL(PremiumEffectsPopupViewModel, Base, VM_FIELD(Effects), VM_FIELD(CanBuy),
             VM_FIELD(Price), VM_COMMAND(Buy))

  // Without an offer to buy or a store price nothing is bought ("Invalid price." logged); a
  // purchase that succeeds closes the popup.
  void Buy();

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
};

class PremiumUpgradePopupViewModel final
    : public WindowGameplayRefreshableViewModel<PremiumUpgradePopupNavigation> {
  using Base = WindowGameplayRefreshableViewModel<PremiumUpgradePopupNavigation>;

 public:
  std::shared_ptr<CountdownTimerViewModel> TimeLeft = std::make_shared<CountdownTimerViewModel>();

  VIEW_MODEL(PremiumUpgradePopupViewModel, Base, VM_FIELD(TimeLeft), VM_COMMAND(Upgrade))

  // Runs the navigation's upgrade, then closes the popup.
  void Upgrade();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool _closeAsked = false;
};

}  // namespace game
