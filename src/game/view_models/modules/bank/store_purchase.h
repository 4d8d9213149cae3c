#pragma once

// The road of one store purchase, shared by every store price of the game: when the store can
// buy, StartPaymentCmd with the purchase-started notice and the input blocked from the command's
// start to its finish, and a popup closed on success; when it cannot, the busy notice. The
// input is unblocked only when this purchase blocked it. The helper keeps itself alive through
// the command's callbacks and never waits; the callbacks run on the main thread.

#include <memory>

#include "core/app/services.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/navigation/navigation.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/payments/client_custom_data.h"
#include "game/models/payments/payment_service.h"

namespace game {

class StartPaymentCmd;

class StorePurchase final : public std::enable_shared_from_this<StorePurchase> {
 public:
  struct CreationTag {};

  // Buys `price` with `data`; on success closes `closeOnSuccess` when it is still open. False
  // when the store was busy (the busy notice queued, nothing started).
  static bool Start(const ClientPrice& price, const ClientCustomData& data,
                    std::weak_ptr<core::INavigation> closeOnSuccess = {});

  StorePurchase(CreationTag, std::weak_ptr<core::INavigation> closeOnSuccess);
  ~StorePurchase();

 private:
  bool Run(const ClientPrice& price, const ClientCustomData& data);
  void OnStarting();
  void OnOk();
  void OnFinished();

  core::Dep<PaymentService> _payments = core::PullRequired<PaymentService>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();

  std::shared_ptr<StartPaymentCmd> _cmd;  // until it finishes
  bool _blocked = false;
  std::weak_ptr<core::INavigation> _closeOnSuccess;
};

}  // namespace game
