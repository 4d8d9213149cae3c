/*
 * Fills the paid program's screen and its day rows, and starts purchases and claims. The screen's
 * Refresh builds one LoyaltyDayData per step; a row's Set keeps it and marks the row dirty, and
 * the row's own Refresh then reads the state through a PaidLoyaltyProgram built on the current
 * guard. The row next in line also listens to normalization for its countdown and stops once its
 * day is met. Both levels steer the same information panel.
 */
#include "game/view_models/modules/loyalty_programs/loyalty_program_view_model.h"

#include <string>
#include <vector>

#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/modules/bank/navigation/store_not_initialized.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "game/view_models/modules/loyalty_programs/paid_loyalty_program.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LoyaltyProgramLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LoyaltyProgramViewModel");
  return log;
}

}  // namespace

void LoyaltyDayStepViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& /*guard*/,
                                  const LoyaltyDayData& data) {
  _data = data;
  MarkAsDirty();
}

void LoyaltyDayStepViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const int32_t day = _data.LoyaltyDay;
  const PaidLoyaltyProgram paid(*guard.Model(), *_static);
  const bool taken = paid.IsTaken(day);
  const bool met = paid.IsMet(day);
  // Step 0 has no predecessor. With steps 0 and 1 met, step 2 subscribes and counts down, while
  // step 3 finds step 2 unmet and does not.
  const bool previousMet = day == 0 || paid.IsMet(day - 1);
  if (!taken && !met && previousMet) Subscriber.EnableOnNormalized(guard);
  StepCompleted.Set(met);
  Day.Set(std::to_string(day + 1));
  const bool bought = paid.program && paid.program->IsPurchased;
  // Both flags need the purchase; before it, the day's free reward is claimed from its own cell.
  CanClaimAll.Set(bought && met && !taken);
  AllRewardClaimed.Set(bought && taken);
  const auto reward = paid.RewardOf(day);
  // The flags above are already current; the cells keep their contents when the step has no
  // reward.
  if (!reward) return;
  UsualReward->Set(guard, paid.UsualCell(*reward, day, _data.RewardInfo));
  core::CollectionSetterExtensions::Set(PremiumRewards, guard,
                                        paid.PremiumCells(*reward, day, _data.RewardInfo));
}

void LoyaltyDayStepViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const PaidLoyaltyProgram paid(*guard.Model(), *_static);
  if (paid.IsTaken(_data.LoyaltyDay) || paid.IsMet(_data.LoyaltyDay)) {
    Subscriber.DisableOnNormalized();
    UsualReward->UpdateTimeToClaim(std::string());
    // The claim flags were computed while the step was unmet, so the row has to be rebuilt.
    MarkAsDirty();
    return;
  }
  UsualReward->UpdateTimeToClaim(
      LoyaltyProgramRewardInfo::TimeToNextDay(*guard.Model(), *_localization));
}

void LoyaltyDayStepViewModel::ClaimPremiumReward() {
  if (_claiming) return;
  const int32_t day = _data.LoyaltyDay;
  const std::weak_ptr<IRewardInfo> panel = _data.RewardInfo;
  const std::weak_ptr<LoyaltyDayStepViewModel> weak = WeakFrom(this);
  // False for a step already taken, which leaves the row free for another tap. The callbacks hold
  // the row and the panel weakly, as the command may finish after the screen is gone.
  _claiming = TakePaidLoyaltyStep(
      *_guards, day,
      [panel, day] {
        if (const auto info = panel.lock()) info->ShowDayRewardInfo(day + 1);
      },
      [weak] {
        if (const auto self = weak.lock()) self->_claiming = false;
      });
}

void LoyaltyProgramViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  const auto type = AsType(LoyaltyProgramTypeId::Paid, *_static);
  const int32_t steps = type && type->Steps ? static_cast<int32_t>(type->Steps->size()) : 0;
  LoyaltyPremiumType.Set(_localization->LocalizeFormat(LoyaltyPremiumDaysKey, steps));
  LoyaltyPremiumBuyed.Set(_localization->LocalizeFormat(LoyaltyPremiumBuyedKey, steps));
}

void LoyaltyProgramViewModel::OnDisabled() {
  // Makes the first Refresh after the next enable put the panel back on the next day to take.
  _initialized = false;
  RootGameplayRefreshableViewModel::OnDisabled();
}

void LoyaltyProgramViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* programs = model.User().LoyaltyPrograms()) {
    subscriber.Enable(programs->OnChanged);
  }
}

void LoyaltyProgramViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const PaidLoyaltyProgram paid(*guard.Model(), *_static);
  if (!paid.program) return;
  const bool purchased = paid.program->IsPurchased;
  _iteration = paid.program->IterationIndex;
  // Other refreshes leave the panel alone, so that a model change does not throw away the player's
  // selection. TakenCount serves as a step index: with steps 0 to 2 taken it is 3, the fourth day.
  if (!_initialized || purchased != _isPurchased) {
    LoyaltyRewardInfo->ShowDayRewardInfo(guard, paid.TakenCount());
    _initialized = true;
    _isPurchased = purchased;
  }
  IsPremiumProgramActive.Set(purchased);
  _priceId = paid.type ? paid.type->PriceId(_iteration) : std::nullopt;
  const auto price = _priceId ? _payments->Price(*_priceId) : std::nullopt;
  Price.Set(price ? price->PriceString() : _localization->Localize(LoyaltyProgramHasNoPricesKey));
  std::vector<LoyaltyDayData> days(static_cast<size_t>(paid.StepCount()));
  for (size_t i = 0; i < days.size(); ++i) {
    days[i].LoyaltyDay = static_cast<int32_t>(i);
    days[i].RewardInfo = LoyaltyRewardInfo;
  }
  core::CollectionSetterExtensions::Set(LoyaltySteps, guard, days);
}

void LoyaltyProgramViewModel::BuyPremiumProgram() {
  if (StoreNotInitialized::TryShowAlert()) return;
  // Looked up again by id, because Refresh keeps the id and not the price.
  const auto price = _priceId ? _payments->Price(*_priceId) : std::nullopt;
  if (!price) {
    LoyaltyProgramLog().Error("Invalid price.");
    return;
  }
  StorePurchase::Start(*price,
                       ClientCustomData::LoyaltyProgram(LoyaltyProgramTypeId::Paid, _iteration));
}

}  // namespace game
