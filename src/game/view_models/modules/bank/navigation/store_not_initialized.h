#pragma once

// Whether the platform store has delivered its prices, and the alert shown when it has not: the
// bank shows the store's availability, and the screens that buy or offer store prices show the
// alert instead. The alert offers a relogin (a restart with default parameters) and the help
// desk. The services are pulled when the object is made; main thread.

#include "core/app/localization.h"
#include "core/app/services.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/payments/payment_service.h"

namespace game {

class StoreNotInitialized final {
 public:
  static constexpr const char* LKey = "l10n:alert/payment-service-not-initialized#description";

  StoreNotInitialized() = default;

  // A new instance's TryShow().
  static bool TryShowAlert();
  // A new instance's IsStoreLoaded().
  static bool IsStoreAvailable();

  // The store's price list has been received and is not empty.
  bool IsStoreLoaded() const;
  // False when the store is loaded; otherwise opens the alert and returns true. Callers go on
  // with their own action only on false.
  bool TryShow();

 private:
  core::Dep<PaymentService> _paymentService = core::PullRequired<PaymentService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IRestartService> _restartService = core::PullRequired<IRestartService>();
};

}  // namespace game
