#pragma once

// The minibank ("MinibankPopup"): the four crystal packs with the fewest crystals, offered when
// the player lacks crystals for an action. It shows how many crystals are still missing, follows
// the balance and closes itself once the player has enough.

#include <memory>
#include <string_view>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/bank/default_payment_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"

namespace game {

class MinibankPopupViewModel final
    : public WindowGameplayRefreshableViewModel<MinibankPopupNavigation> {
  using Base = WindowGameplayRefreshableViewModel<MinibankPopupNavigation>;

 public:
  std::shared_ptr<DefaultPaymentViewModel> First = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Second = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Third = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Fourth = std::make_shared<DefaultPaymentViewModel>();
  core::IntProperty UserGoldMoneyNeeded;
  core::StringProperty Info;

  VIEW_MODEL(MinibankPopupViewModel, Base, VM_FIELD(First), VM_FIELD(Second), VM_FIELD(Third),
             VM_FIELD(Fourth), VM_FIELD(UserGoldMoneyNeeded), VM_FIELD(Info))

  // The info key of the reason's missing resources: energy, craft boost and revive have their
  // own, everything else the default.
  static std::string_view InfoKey(const PurchaseReason& reason);

  const DefaultPaymentViewModel::Slots& DefaultPayments() const { return _slots; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;

 private:
  static constexpr std::string_view EnergyRestoreKey =
      "l10n:minibank-popup/energy-restore/info#label";
  static constexpr std::string_view DefaultKey = "l10n:minibank-popup/default-info#label";
  static constexpr std::string_view CraftBoostKey = "l10n:minibank-popup/craft-boost/info#label";
  static constexpr std::string_view ReviveKey = "l10n:minibank-popup/revive-info#label";

  // Sets the crystals still missing from the balance; true when nothing is missing.
  bool UpdateNeeded(const IGameplayModelReadonly& model);

  DefaultPaymentViewModel::Slots _slots{First, Second, Third, Fourth};
  Resources _needed;
  Resources _current;
  PurchaseReason _reason;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
