#pragma once

// The App Store side's answers, as engine messages by method name, read into the processor's
// callbacks. Nothing on Android or Linux sends them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "plugins/payments/payments_plugin.h"

namespace plugins {

struct ProductsResponse {
  std::optional<std::vector<Product>> Products;

  JSON_RECORD(ProductsResponse, JF(Products, "pd"));
};

struct PurchasesResponse {
  std::optional<std::vector<Purchase>> Purchases;

  JSON_RECORD(PurchasesResponse, JF(Purchases, "pr"));
};

struct IosErrorResponse {
  int32_t Code = 0;
  int32_t InternalCode = 0;
  std::optional<std::string> Message;

  JSON_RECORD(IosErrorResponse, JF(Code, "i"), JF(InternalCode, "c"), JF(Message, "m"));
};

class IosPaymentsReceiver final : public platform::engine::Component,
                                  public platform::engine::IMessageReceiver {
 public:
  std::weak_ptr<IPaymentEventsProcessor> Processor;

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

  // Codes 1-3 give InAppEmptyProducts, InAppItemAlreadyOwned and InAppUserCanceled; any other
  // InAppPurchaseError with an exception of the internal code and message.
  static PaymentError MakeFaultDto(const std::optional<std::string>& text);
};

}  // namespace plugins
