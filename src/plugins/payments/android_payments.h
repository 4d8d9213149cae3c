#pragma once

// The Android form of the store billing bridge: the plugin calls the store's billing class, which
// answers with engine messages to the long-lived object "PurchasePluginReceiver", whose
// AndroidPaymentsReceiver reads them into the processor's callbacks.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/billing/purchase_helper.h"
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "plugins/payments/payments_plugin.h"

namespace plugins {

// The store side's message of a purchase.
struct SuccessPurchaseResponse {
  std::optional<std::string> PurchaseJson;
  std::optional<std::string> Signature;
  std::optional<std::string> PriceAmount;
  std::optional<std::string> PriceCurrencyCode;

  JSON_RECORD(SuccessPurchaseResponse, JF(PurchaseJson, "p"), JF(Signature, "s"),
              JF(PriceAmount, "a"), JF(PriceCurrencyCode, "c"));
};

// The store side's error message.
struct AndroidErrorResponse {
  int32_t Code = 0;
  std::optional<std::string> Message;

  JSON_RECORD(AndroidErrorResponse, JF(Code, "c"), JF(Message, "m"));
};

class AndroidPaymentsReceiver final : public platform::engine::Component,
                                      public platform::engine::IMessageReceiver {
 public:
  std::weak_ptr<IPaymentEventsProcessor> Processor;
  std::string PurchaseHelperJavaClass;
  // The store's billing class, whose static fields a load answer reads.
  std::shared_ptr<platform::billing::IPurchaseHelper> Helper;

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

  // The error message's text as an error: the default code when it is empty; codes -1005, 3 and 7
  // mapped to InAppUserCanceled, InAppBillingUnavailable and InAppItemAlreadyOwned; a text that
  // is no record reads as an empty one.
  static PaymentError MakeFaultDto(const std::optional<std::string>& text,
                                   EPaymentErrorCode defaultCode);
  // A product of the load answer, or none when reading it threw (logged).
  static std::optional<Product> MakeProduct(const platform::billing::IStoreProductObject& source);
  // A purchase of the load answer, priced from the products; none when its record is unreadable.
  static std::optional<Purchase> MakePurchase(const platform::billing::IStorePurchaseObject& source,
                                              const std::optional<std::vector<Product>>& products);
  // The purchase of a purchase answer's text, or none.
  static std::optional<Purchase> ReadPurchaseSuccess(const std::string& text);
  // A missing order id becomes the payload's billing transaction id, else the signature.
  static void InitOrderIdIfNeed(Purchase& purchase);

 private:
  void OnInventoryLoadSuccess(IPaymentEventsProcessor& processor);
};

class AndroidPaymentsPlugin final : public IPaymentsPlugin {
 public:
  static constexpr const char* PurchasePluginReceiverName = "PurchasePluginReceiver";
  static constexpr const char* NativePluginName = platform::billing::IPurchaseHelper::kClassName;

  explicit AndroidPaymentsPlugin(std::shared_ptr<platform::billing::IPurchaseHelper> helper);

  // Once (a second call does nothing), on the main thread of a live engine host: the receiver
  // object made (or found) and kept across scene loads, then "Init". An expired processor is an
  // ArgumentNullException naming "processor".
  void Initialize(std::weak_ptr<IPaymentEventsProcessor> processor) override;
  bool CanMakePurchases() override;
  bool LastOperationInProgress() override;
  // The identifiers joined by ";".
  void LoadStore(const std::vector<std::string>& productIdentifiers) override;
  void PurchaseItem(const std::string& productId, const std::string& payload,
                    const std::string& hash) override;
  void ConsumeItem(const std::string& productId) override;
  // The store side has none.
  std::optional<std::string> GetReceipt() override { return std::nullopt; }

 private:
  std::shared_ptr<platform::billing::IPurchaseHelper> _helper;
  bool _isInitialized = false;
};

}  // namespace plugins
