#pragma once

// The store billing bridge: the payment service's only contact with the platform store. It turns
// the plugin calls into calls of the store's billing class and the store's answers into calls of
// IPaymentEventsProcessor with plain records. It knows nothing of the game and keeps no purchase
// state: owned, unconsumed purchases are the store's. Purchase records, tokens and signatures are
// secrets: never logged.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace plugins {

struct Product {
  std::optional<std::string> Sku;
  std::optional<std::string> Type;
  // The price text shown to the player.
  std::optional<std::string> Price;
  std::optional<std::string> FormatedPrice;
  std::optional<std::string> Title;
  std::optional<std::string> Description;
  // On Android in millionths of the currency unit.
  std::optional<std::string> PriceAmount;
  std::optional<std::string> PriceCurrencyCode;

  JSON_RECORD(Product, JF(Sku, "i"), JF(Type, "tp"), JF(Price, "p"), JF(FormatedPrice, "fp"),
              JF(Title, "t"), JF(Description, "d"), JF(PriceAmount, "pa"),
              JF(PriceCurrencyCode, "pc"));
};

// A store purchase; its order id is its identity.
struct Purchase {
  std::optional<std::string> ProductId;
  std::optional<std::string> OrderId;
  // The JSON text of a DeveloperPayload.
  std::optional<std::string> DeveloperPayload;
  int64_t PurchaseTime = 0;
  std::optional<std::string> PriceAmount;
  std::optional<std::string> PriceCurrencyCode;
  std::optional<std::string> PackageName;
  int32_t PurchaseState = 0;
  std::optional<std::string> Token;
  // The store's purchase record exactly as received, and its signature.
  std::optional<std::string> OriginalJson;
  std::optional<std::string> Signature;

  JSON_RECORD(Purchase, JF(ProductId, "productId"), JF(OrderId, "orderId"),
              JF(DeveloperPayload, "developerPayload"), JF(PurchaseTime, "purchaseTime"),
              JF(PriceAmount, "a"), JF(PriceCurrencyCode, "c"), JF(PackageName, "packageName"),
              JF(PurchaseState, "purchaseState"), JF(Token, "token"),
              JF(OriginalJson, "originalJson"), JF(Signature, "signature"));
};

// The payload of a store purchase, written as JSON text.
struct DeveloperPayload {
  std::optional<std::string> BillingTxId;
  std::optional<std::string> UserSocialId;

  JSON_RECORD(DeveloperPayload, JF(BillingTxId, "t"), JF(UserSocialId, "i"));
};

// The SHA-1 digest of the social id's UTF-8 bytes as 40 lower-case hexadecimal digits: the
// account hash of a store purchase.
std::string AccountHash(std::string_view userSocialId);

enum class EPaymentErrorCode : int32_t {
  InAppPurchaseError = -1000,
  InAppUserCanceled = -1001,
  InAppItemAlreadyOwned = -1002,
  InAppHasNotMyPayments = -1003,
  InAppInitFailed = -1004,
  InAppBillingUnavailable = -1005,
  InAppInventoryLoadFailed = -1006,
  InAppConsumeFailed = -1007,
  InAppEmptyProducts = -1008,
  InAppValidationFailed = -1009,
};

// The code's name; a number without a name as the number.
std::string ToString(EPaymentErrorCode code);

struct PaymentError {
  PaymentError(EPaymentErrorCode code, std::string message, std::exception_ptr exception)
      : Code(code), Message(std::move(message)), Exception(std::move(exception)) {}

  EPaymentErrorCode Code;
  std::string Message;
  std::exception_ptr Exception;
};

// The store's answers; a load answers with both load successes (products first) or with one
// load failure. Calls may come on any thread.
class IPaymentEventsProcessor {
 public:
  virtual ~IPaymentEventsProcessor() = default;

  virtual void OnInitCompleteSuccess() = 0;
  virtual void OnInitFailed(const PaymentError& error) = 0;
  virtual void OnStoreProductsLoadSuccess(const std::optional<std::vector<Product>>& products) = 0;
  virtual void OnStorePurchasesLoadSuccess(
      const std::optional<std::vector<Purchase>>& purchases) = 0;
  virtual void OnStoreLoadFailed(const PaymentError& error) = 0;
  virtual void OnPurchasesSuccess(const std::optional<std::vector<Purchase>>& purchases) = 0;
  virtual void OnPurchaseFailed(const PaymentError& error) = 0;
  virtual void OnConsumeSuccess() = 0;
  virtual void OnConsumeFailed(const PaymentError& error) = 0;
  virtual void OnErrorOccurred(const PaymentError& error) = 0;
};

// Called on the main thread by the payment service.
class IPaymentsPlugin {
 public:
  virtual ~IPaymentsPlugin() = default;

  // Connects to the store; later answers go to the processor, which the plugin holds weakly.
  virtual void Initialize(std::weak_ptr<IPaymentEventsProcessor> processor) = 0;
  virtual bool CanMakePurchases() = 0;
  virtual bool LastOperationInProgress() = 0;
  // The products and the owned, unconsumed purchases.
  virtual void LoadStore(const std::vector<std::string>& productIdentifiers) = 0;
  virtual void PurchaseItem(const std::string& productId, const std::string& payload,
                            const std::string& hash) = 0;
  // So the product can be bought again.
  virtual void ConsumeItem(const std::string& productId) = 0;
  // The store receipt for the process call, or none.
  virtual std::optional<std::string> GetReceipt() = 0;
};

// A store that never sells.
class NullPaymentsPlugin final : public IPaymentsPlugin {
 public:
  void Initialize(std::weak_ptr<IPaymentEventsProcessor> /*processor*/) override {}
  bool CanMakePurchases() override { return false; }
  bool LastOperationInProgress() override { return false; }
  void LoadStore(const std::vector<std::string>& /*productIdentifiers*/) override {}
  void PurchaseItem(const std::string& /*productId*/, const std::string& /*payload*/,
                    const std::string& /*hash*/) override {}
  void ConsumeItem(const std::string& /*productId*/) override {}
  std::optional<std::string> GetReceipt() override { return std::nullopt; }
};

// The development host's store: it can sell and does nothing else (the purchase goes the
// development host's road, without a store).
class EditorPaymentPlugin final : public IPaymentsPlugin {
 public:
  void Initialize(std::weak_ptr<IPaymentEventsProcessor> /*processor*/) override {}
  bool CanMakePurchases() override { return true; }
  bool LastOperationInProgress() override { return false; }
  void LoadStore(const std::vector<std::string>& /*productIdentifiers*/) override {}
  void PurchaseItem(const std::string& /*productId*/, const std::string& /*payload*/,
                    const std::string& /*hash*/) override {}
  void ConsumeItem(const std::string& /*productId*/) override {}
  std::optional<std::string> GetReceipt() override { return std::nullopt; }
};

struct PaymentsPlugin {
  // The plugin of this device: on Linux, a development host without a store, the
  // EditorPaymentPlugin.
  static std::shared_ptr<IPaymentsPlugin> Create();
};

}  // namespace plugins
