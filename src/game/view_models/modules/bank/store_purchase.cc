/*
 * Runs one store purchase as an object that lives only as long as its payment command. Start
 * builds it, Run asks the store and wires the callbacks, and OnStarting, OnOk and OnFinished carry
 * the purchase to its end. Those callbacks own the object, and the object owns the command.
 */
#include "game/view_models/modules/bank/store_purchase.h"

#include <utility>

#include "game/models/gameplay/modules/transactions/purchase_notifications.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"

namespace game {

bool StorePurchase::Start(const ClientPrice& price, const ClientCustomData& data,
                          std::weak_ptr<core::INavigation> closeOnSuccess) {
  return std::make_shared<StorePurchase>(CreationTag{}, std::move(closeOnSuccess))
      ->Run(price, data);
}

StorePurchase::StorePurchase(CreationTag, std::weak_ptr<core::INavigation> closeOnSuccess)
    : _closeOnSuccess(std::move(closeOnSuccess)) {}

StorePurchase::~StorePurchase() = default;

bool StorePurchase::Run(const ClientPrice& price, const ClientCustomData& data) {
  if (!_payments->CanMakePurchases()) {
    _notifications->Enqueue(std::make_shared<PaymentServiceIsBusyNotification>());
    return false;
  }
  auto self = shared_from_this();
  _cmd = std::make_shared<StartPaymentCmd>(price, data);
  _cmd->IfStarting([self] { self->OnStarting(); })
      .IfOk([self] { self->OnOk(); })
      .IfFinished([self] { self->OnFinished(); });
  _cmd->Execute();
  return true;
}

void StorePurchase::OnStarting() {
  _payments->NotifyPurchaseStarted();
  _blockUi->BlockUi();
  _blocked = true;
}

void StorePurchase::OnOk() {
  auto popup = _closeOnSuccess.lock();
  // A popup destroyed or closed while the payment ran is skipped.
  if (popup && popup->IsOpened()) popup->Close();
}

void StorePurchase::OnFinished() {
  if (_blocked) _blockUi->UnblockUi();
  _blocked = false;
  // The command's callbacks hold this object, so dropping the command here breaks the ownership
  // cycle between them.
  _cmd.reset();
}

}  // namespace game
