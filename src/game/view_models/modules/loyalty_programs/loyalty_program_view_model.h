/*
 * Declares the two levels of the screen: the program owns the rows and a single information panel,
 * and hands each row a weak pointer to that panel inside LoyaltyDayData. Data reaches a row
 * through Set and is turned into properties in its Refresh, so both classes rebuild from the model
 * and keep just a few fields in between. Those fields serve the taps: the row's step and claim
 * flag, the program's price id and run index.
 */
#pragma once

// The paid loyalty program's screen, the content of the main quest window's loyalty tab while the
// weekly program is off: a row per day with its free and paid rewards and its countdown, the
// information panel, and the store purchase of the run's premium track. Main thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/payments/payment_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/loyalty_programs/loyalty_reward_item_view_model.h"

namespace game {

// What a row needs to rebuild itself. The panel is weak because the screen owns both the panel and
// the rows.
struct LoyaltyDayData {
  std::weak_ptr<IRewardInfo> RewardInfo;
  int32_t LoyaltyDay = 0;  // the step, from 0
};

// Shows one step: a cell for the free reward, which stays the same object across refreshes, and a
// collection for the paid ones.
class LoyaltyDayStepViewModel final
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, LoyaltyDayData> {
 public:
  static constexpr std::string_view RewardHeaderKey = "l10n:reward-popup/loyalty/header-text#title";
  static constexpr std::string_view RewardDescriptionKey =
      "l10n:reward-popup/loyalty/header-description#label";

  std::shared_ptr<LoyaltyRewardItemViewModel> UsualReward =
      std::make_shared<LoyaltyRewardItemViewModel>();
  core::Collection<LoyaltyRewardItemViewModel> PremiumRewards;
  core::BoolProperty CanClaimAll;
  core::BoolProperty AllRewardClaimed;
  // Follows the step's condition alone, whether or not the step is taken or the program bought.
  core::BoolProperty StepCompleted;
  // Counted from 1: step 0 shows "1".
  core::StringProperty Day;

  VIEW_MODEL(LoyaltyDayStepViewModel, RootGameplayRefreshableViewModel, VM_FIELD(UsualReward),
             VM_FIELD(PremiumRewards), VM_FIELD(CanClaimAll), VM_FIELD(AllRewardClaimed),
             VM_FIELD(StepCompleted), VM_FIELD(Day), VM_COMMAND(ClaimPremiumReward))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const LoyaltyDayData& data) override;
  // Takes the whole day; taps are ignored while the take runs.
  void ClaimPremiumReward();

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Updates the countdown text and, once the step is met or taken, ends the subscription and asks
  // for a full Refresh.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  LoyaltyDayData _data;
  // Raised while a take command runs, lowered by its finish callback.
  bool _claiming = false;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

class LoyaltyProgramViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // Like LoyaltyPremiumBuyedKey, formatted with the program's number of steps, or 0 when its
  // static type is missing.
  static constexpr std::string_view LoyaltyPremiumDaysKey =
      "l10n:main-quest-form/loyalty/premium-reward#label";
  static constexpr std::string_view LoyaltyPremiumBuyedKey =
      "l10n:main-quest-form/loyalty/premium-panel/premium-active#label";
  static constexpr std::string_view LoyaltyProgramHasNoPricesKey =
      "l10n:main-quest-form/loyalty/premium-panel/prices-error#label";

  core::Collection<LoyaltyDayStepViewModel> LoyaltySteps;
  std::shared_ptr<LoyaltyProgramRewardInfo> LoyaltyRewardInfo =
      std::make_shared<LoyaltyProgramRewardInfo>();
  core::BoolProperty IsPremiumProgramActive;
  core::StringProperty LoyaltyPremiumType;
  core::StringProperty LoyaltyPremiumBuyed;
  // The store's price text, or a localized message when the run has no price.
  core::StringProperty Price;

  VIEW_MODEL(LoyaltyProgramViewModel, RootGameplayRefreshableViewModel, VM_FIELD(LoyaltySteps),
             VM_FIELD(LoyaltyRewardInfo), VM_FIELD(IsPremiumProgramActive),
             VM_FIELD(LoyaltyPremiumType), VM_FIELD(LoyaltyPremiumBuyed), VM_FIELD(Price),
             VM_COMMAND(BuyPremiumProgram))

  // The store alert while the store has no prices; without a store price for the run nothing is
  // bought ("Invalid price." logged).
  void BuyPremiumProgram();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Lowered on disable, so the first Refresh of an opening that finds the program sets the panel
  // to the next day.
  bool _initialized = false;
  // Purchase state when the panel was last reset; a difference resets it again.
  bool _isPurchased = false;
  // Run index from the last Refresh; it selects the price and is sent along with the purchase.
  int32_t _iteration = 0;
  // Empty until a Refresh finds the paid program, and for a run without a price.
  std::optional<int32_t> _priceId;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
