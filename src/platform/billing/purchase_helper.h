#pragma once

// The phone's store billing as the maker's billing class offers it: static calls, two static
// fields read after a store load, and answers that come back as engine messages, by method name
// with one text, to the scene object named by "Init" ("OnInitCompleteSuccess",
// "OnInventoryLoadSuccess", "OnPurchaseSuccess", "OnConsumeSuccess" and their failures). Every
// call may throw, as an exception of the store side reaches its caller. The answers may be sent
// from any thread. Purchase records, tokens and signatures are secrets: never logged.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::billing {

// A product of the store's load answer. A getter gives none for a missing text, and may throw.
class IStoreProductObject {
 public:
  virtual ~IStoreProductObject() = default;

  virtual std::optional<std::string> GetType() const = 0;
  virtual std::optional<std::string> GetSku() const = 0;
  // The store's formatted price text.
  virtual std::optional<std::string> GetPrice() const = 0;
  virtual std::optional<std::string> GetTitle() const = 0;
  virtual std::optional<std::string> GetDescription() const = 0;
  // In millionths of the currency unit.
  virtual std::optional<std::string> GetPriceAmount() const = 0;
  virtual std::optional<std::string> GetPriceCurrencyCode() const = 0;
};

// An owned, unconsumed purchase of the store's load answer.
class IStorePurchaseObject {
 public:
  virtual ~IStorePurchaseObject() = default;

  // The store's purchase record as JSON text.
  virtual std::optional<std::string> GetOriginalJson() const = 0;
  virtual std::optional<std::string> GetSignature() const = 0;
};

using StoreProductObjects = std::vector<std::shared_ptr<IStoreProductObject>>;
using StorePurchaseObjects = std::vector<std::shared_ptr<IStorePurchaseObject>>;

class IPurchaseHelper {
 public:
  static constexpr const char* kClassName = "com.velmora.billing.PurchaseHelper";

  virtual ~IPurchaseHelper() = default;

  // Attaches the calling thread to the store side's runtime.
  virtual void AttachCurrentThread() = 0;
  // "Init": the answers of later calls go to the scene object of that name.
  virtual void Init(const std::string& receiverObjectName) = 0;
  virtual bool CanMakePurchases() = 0;
  // "AsyncInProgress": a store operation is under way.
  virtual bool AsyncInProgress() = 0;
  // The product identifiers joined by ";".
  virtual void LoadStore(const std::string& productIdentifiers) = 0;
  virtual void PurchaseItem(const std::string& productId, const std::string& payload,
                            const std::string& hash) = 0;
  virtual void ConsumeItem(const std::string& productId) = 0;

  // The static fields after a load: none, or the array ("ProductDetails", "Purchases").
  virtual std::optional<StoreProductObjects> ProductDetails() = 0;
  virtual std::optional<StorePurchaseObjects> Purchases() = 0;
};

}  // namespace platform::billing
