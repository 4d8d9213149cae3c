#pragma once

// The premium tab of the main quest window and its cards: a card per premium offer with its main
// effects, its store price, whether it is held, buyable or an upgrade of the held premium, a
// countdown to the held premium's end while it cannot be bought, the popup of all its effects and
// its purchase (through the upgrade popup for the ultra card over the 30-day premium). Main
// thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/main_quest/cells/premium_effect_item_view_model.h"

namespace game {

class PremiumProgramViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view SeeMoreEffectsKey =
      "l10n:main-quest-form/premium-program/premium/more-bonuses#button";
  static constexpr std::string_view SeeAllEffectsKey =
      "l10n:main-quest-form/premium-program/ultra/all-bonuses#button";

  core::Collection<PremiumEffectItemViewModel> MainEffects;
  std::shared_ptr<CountdownTimerViewModel> CountdownToAvailability =
      std::make_shared<CountdownTimerViewModel>();
  core::StringProperty MoreEffectsDescription;
  core::StringProperty AllEffectsDescription;
  core::StringProperty Price;
  core::BoolProperty Active;
  core::BoolProperty CanBeBought;
  core::BoolProperty CanUpgrade;

  VIEW_MODEL(PremiumProgramViewModel, GameplayRefreshableViewModel, VM_FIELD(MainEffects),
             VM_FIELD(CountdownToAvailability), VM_FIELD(MoreEffectsDescription),
             VM_FIELD(AllEffectsDescription), VM_FIELD(Price), VM_FIELD(Active),
             VM_FIELD(CanBeBought), VM_FIELD(CanUpgrade), VM_COMMAND(ShowAllEffects),
             VM_COMMAND(BuyClicked))

  // The card's offer; a card shown by a trigger buys with the trigger's reason and offers its
  // purchase in the effects popup.
  void Set(OfferTypeId offerId, bool isTrigger);
  void ShowAllEffects();
  // The upgrade popup for the ultra card over the 30-day premium, else the purchase.
  void BuyClicked();
  // The store purchase of the offer or of the held premium's upgrade to it; without a store
  // price nothing is bought ("Invalid price." logged).
  void Purchase();

  OfferTypeId OfferId() const noexcept { return _offerId; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  OfferTypeId _offerId = OfferTypeId::Premium7D;
  bool _isTrigger = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class PremiumProgramTabViewModel final : public core::RootSimpleViewModel {
 public:
  std::shared_ptr<PremiumProgramViewModel> WeeklyStandardPremium =
      std::make_shared<PremiumProgramViewModel>();
  std::shared_ptr<PremiumProgramViewModel> MonthlyStandardPremium =
      std::make_shared<PremiumProgramViewModel>();
  std::shared_ptr<PremiumProgramViewModel> UltraPremium =
      std::make_shared<PremiumProgramViewModel>();

  VIEW_MODEL(PremiumProgramTabViewModel, core::RootSimpleViewModel, VM_FIELD(WeeklyStandardPremium),
             VM_FIELD(MonthlyStandardPremium), VM_FIELD(UltraPremium))

 protected:
  void OnEnabled() override;
};

// The effects of the offer's static status reward, in list order; empty without one.
std::vector<StatusPrize::Effect> PremiumEffectsOf(const IStaticDataService& statics,
                                                  OfferTypeId offer);

}  // namespace game
