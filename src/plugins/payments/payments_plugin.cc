/*
 * Holds the helpers shared by the store bridges: the account hash, the names of the error codes
 * and the choice of plugin, which here is the store-less editor one.
 */
#include "plugins/payments/payments_plugin.h"

#include "core/models/network/hasher.h"

namespace plugins {

std::string AccountHash(std::string_view userSocialId) {
  return core::Hasher::GetSha1(userSocialId);
}

std::string ToString(EPaymentErrorCode code) {
  switch (code) {
    case EPaymentErrorCode::InAppPurchaseError:
      return "InAppPurchaseError";
    case EPaymentErrorCode::InAppUserCanceled:
      return "InAppUserCanceled";
    case EPaymentErrorCode::InAppItemAlreadyOwned:
      return "InAppItemAlreadyOwned";
    case EPaymentErrorCode::InAppHasNotMyPayments:
      return "InAppHasNotMyPayments";
    case EPaymentErrorCode::InAppInitFailed:
      return "InAppInitFailed";
    case EPaymentErrorCode::InAppBillingUnavailable:
      return "InAppBillingUnavailable";
    case EPaymentErrorCode::InAppInventoryLoadFailed:
      return "InAppInventoryLoadFailed";
    case EPaymentErrorCode::InAppConsumeFailed:
      return "InAppConsumeFailed";
    case EPaymentErrorCode::InAppEmptyProducts:
      return "InAppEmptyProducts";
    case EPaymentErrorCode::InAppValidationFailed:
      return "InAppValidationFailed";
  }
  // Reached by a number cast to the enum that matches no enumerator: -1234 gives "-1234". With no
  // default case above, compilers can warn when a new code lacks a name.
  return std::to_string(static_cast<int32_t>(code));
}

std::shared_ptr<IPaymentsPlugin> PaymentsPlugin::Create() {
  // Each call makes a new plugin, so callers that must share one have to keep the pointer.
  return std::make_shared<EditorPaymentPlugin>();
}

}  // namespace plugins
