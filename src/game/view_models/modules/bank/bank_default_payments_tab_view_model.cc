/*
 * Hands the four slots and the purchase reason to the shared filler, for the Supplies tab.
 */
#include "game/view_models/modules/bank/bank_default_payments_tab_view_model.h"

namespace game {

void BankDefaultPaymentsTabViewModel::Refresh(
    const core::GuardRef<IGameplayModelReadonly>& /*guard*/, const PurchaseReason& reason) {
  DefaultPaymentViewModel::SetDefaultPayments(_slots, *_staticData, BankTab::Supplies, reason);
}

}  // namespace game
