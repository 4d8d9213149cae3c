/*
 * Turns the App Store side's messages into processor callbacks, choosing the callback by method
 * name. Products and purchases come as two separate messages, each with its own JSON text, so
 * their order is the sender's. Texts that cannot be read give the processor no list, and error
 * texts go through MakeFaultDto to become a PaymentError.
 */
#include "plugins/payments/ios_payments_receiver.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "json/json_main.h"
#include "platform/engine/console.h"

namespace plugins {
namespace {

using platform::engine::Console;

// A record of the text, or none for an empty text or one that gives no record or is no JSON.
template <class T>
std::optional<T> ReadIosRecord(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  try {
    return json::FromJsonStr<T>(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Gives none both for an unreadable text and for a record without a purchase list, so the
// processor cannot tell the two apart.
std::optional<std::vector<Purchase>> IosPurchases(const std::string& text) {
  auto response = ReadIosRecord<PurchasesResponse>(text);
  if (!response) return std::nullopt;
  return std::move(response->Purchases);
}

}  // namespace

bool IosPaymentsReceiver::ReceiveMessage(std::string_view method, const std::string& text) {
  const auto processor = Processor.lock();
  const auto forward = [&](auto&& call) {
    // A message that comes after the processor is gone is dropped unread, yet still counts as
    // received.
    if (processor) call(*processor);
    return true;
  };
  if (method == "OnInitCompleteSuccess") {
    return forward([](IPaymentEventsProcessor& p) { p.OnInitCompleteSuccess(); });
  }
  if (method == "OnProductsLoadSuccess") {
    return forward([&](IPaymentEventsProcessor& p) {
      auto response = ReadIosRecord<ProductsResponse>(text);
      p.OnStoreProductsLoadSuccess(response ? std::move(response->Products) : std::nullopt);
    });
  }
  if (method == "OnPurchasesLoadSuccess") {
    return forward(
        [&](IPaymentEventsProcessor& p) { p.OnStorePurchasesLoadSuccess(IosPurchases(text)); });
  }
  if (method == "OnInventoryLoadFailed") {
    return forward([&](IPaymentEventsProcessor& p) {
      // Here the text is passed on as the error's message as it stands, not read as JSON.
      p.OnStoreLoadFailed(PaymentError(EPaymentErrorCode::InAppInventoryLoadFailed, text, nullptr));
    });
  }
  if (method == "OnPurchaseSuccess") {
    return forward([&](IPaymentEventsProcessor& p) { p.OnPurchasesSuccess(IosPurchases(text)); });
  }
  if (method == "OnPurchaseFailed") {
    return forward([&](IPaymentEventsProcessor& p) { p.OnPurchaseFailed(MakeFaultDto(text)); });
  }
  if (method == "OnUserCancelPurchase") {
    return forward([](IPaymentEventsProcessor& p) {
      // A cancellation has its own message but ends in the same callback and code as a purchase
      // failure with code 3; its text is ignored.
      p.OnPurchaseFailed(PaymentError(EPaymentErrorCode::InAppUserCanceled, "", nullptr));
    });
  }
  if (method == "OnConsumeSuccess") {
    return forward([](IPaymentEventsProcessor& p) { p.OnConsumeSuccess(); });
  }
  if (method == "OnErrorOccurred") {
    return forward([&](IPaymentEventsProcessor& p) { p.OnErrorOccurred(MakeFaultDto(text)); });
  }
  return false;
}

// For {"i":9,"c":42,"m":"no net"} the code 9 is unmapped, so the result is InAppPurchaseError with
// the message "no net" and an exception text of "Code = 42" and "Message = no net" on two lines.
// An unreadable text takes the same path with both codes 0.
PaymentError IosPaymentsReceiver::MakeFaultDto(const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    Console::Error("PaymentsIosReceiver: empty responce");
    return PaymentError(EPaymentErrorCode::InAppPurchaseError, "", nullptr);
  }
  const auto response = ReadIosRecord<IosErrorResponse>(text).value_or(IosErrorResponse{});
  std::string message = response.Message.value_or("");
  // The mapped codes return at once, without a log entry or an exception. The numbers differ from
  // Android's, where 3 means unavailable billing.
  switch (response.Code) {
    case 1:
      return PaymentError(EPaymentErrorCode::InAppEmptyProducts, std::move(message), nullptr);
    case 2:
      return PaymentError(EPaymentErrorCode::InAppItemAlreadyOwned, std::move(message), nullptr);
    case 3:
      return PaymentError(EPaymentErrorCode::InAppUserCanceled, std::move(message), nullptr);
    default:
      break;
  }
  const std::string description =
      base::Format("Code = {0}\nMessage = {1}", response.InternalCode,
                   response.Message ? *response.Message : std::string("empty message"));
  Console::Error("PaymentsIosReceiver: " + description);
  return PaymentError(EPaymentErrorCode::InAppPurchaseError, std::move(message),
                      std::make_exception_ptr(base::Exception(description)));
}

}  // namespace plugins
