#pragma once

// The bank's crystal packs: the four cheapest default payments of the static data, by crystals,
// each sold through the platform store. The bank form refreshes it while the Crystals sub-tab is
// shown.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/default_payment_view_model.h"

namespace game {

class BankDefaultPaymentsTabViewModel final : public core::SimpleViewModel {
 public:
  std::shared_ptr<DefaultPaymentViewModel> First = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Second = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Third = std::make_shared<DefaultPaymentViewModel>();
  std::shared_ptr<DefaultPaymentViewModel> Fourth = std::make_shared<DefaultPaymentViewModel>();

  VIEW_MODEL(BankDefaultPaymentsTabViewModel, core::SimpleViewModel, VM_FIELD(First),
             VM_FIELD(Second), VM_FIELD(Third), VM_FIELD(Fourth))

  // The four slots, cheapest first.
  const DefaultPaymentViewModel::Slots& DefaultPayments() const { return _slots; }

  // Fills the slots from the static packs ordered by crystals (stable); fewer than four packs log
  // "Invalid default payments." and leave the slots as they were. The guard is not read.
  void Refresh(const core::GuardRef<IGameplayModelReadonly>& guard, const PurchaseReason& reason);

 private:
  DefaultPaymentViewModel::Slots _slots{First, Second, Third, Fourth};
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
