#pragma once

// The scripted platform store: an IPurchaseHelper that answers as a real store would, through
// engine messages to the receiver object named at "Init" (the live host's SendMessage), and that
// a test can script call by call. Its state lives in a ScriptedStore, which outlives the client:
// a test's "restart" is a new client over the same store.
//
// Default answers: "Init" succeeds; "LoadStore" sets both static fields (the products on sale of
// the asked identifiers, the owned purchases) and sends "OnInventoryLoadSuccess"; "PurchaseItem"
// makes an owned purchase with a fresh order id and a signed record ("orderId", "productId",
// "developerPayload", "purchaseTime", "purchaseState", "token", "packageName") and sends
// "OnPurchaseSuccess"; "ConsumeItem" drops the owned purchase of the product and sends
// "OnConsumeSuccess". The signature is ScriptedStore::Sign of the record: HMAC-SHA-256 under
// SigningKey(), in lower-case hexadecimal.
//
// All calls are safe from any thread; a worker's answer reaches the receiver at the next frame.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/billing/purchase_helper.h"

namespace test_support {

struct ScriptedProduct {
  std::string sku;
  std::string type = "inapp";
  std::string formattedPrice{};  // "getPrice"
  std::string title{};
  std::string description{};
  std::optional<std::string> priceAmount{};  // millionths
  std::optional<std::string> priceCurrencyCode{};
};

struct ScriptedOwnedPurchase {
  std::string orderId;
  std::string productId;
  std::string developerPayload;
  std::string originalJson;
  std::string signature;
};

class ScriptedStore {
 public:
  // The key the store signs with: the stand-in world's store signing key as a new world holds
  // it, so a world that keeps its default takes the store's purchases.
  static std::string SigningKey();
  static constexpr const char* kPackageName = "com.velmora.survival";

  // The signature of a purchase record.
  static std::string Sign(const std::string& originalJson);

  void AddProduct(ScriptedProduct product);
  // An owned purchase made outside the client (an earlier run), with a fresh order id unless
  // one is given; answers the purchase.
  ScriptedOwnedPurchase AddOwned(const std::string& productId, const std::string& payload,
                                 std::optional<std::string> orderId = std::nullopt);

  std::vector<ScriptedProduct> Products() const;
  std::vector<ScriptedOwnedPurchase> Owned() const;
  std::vector<ScriptedOwnedPurchase> Consumed() const;

  // A purchase of the product, owned from now on; an empty order id when `emptyOrderId`.
  ScriptedOwnedPurchase Buy(const std::string& productId, const std::string& payload,
                            bool emptyOrderId);
  // Drops the owned purchase of the product; false when none is owned.
  bool Consume(const std::string& productId);
  // Gives the owned purchase of that order id a signature the store did not make; false when
  // none is owned.
  bool Forge(const std::string& orderId, const std::string& signature);

 private:
  ScriptedOwnedPurchase MakePurchase(const std::string& productId, const std::string& payload,
                                     std::string orderId, bool writeOrderId);

  mutable std::mutex _syncObject;
  std::vector<ScriptedProduct> _products;
  std::vector<ScriptedOwnedPurchase> _owned;
  std::vector<ScriptedOwnedPurchase> _consumed;
  int64_t _nextOrder = 1;
};

// How one call answers.
enum class ScriptedAnswer {
  Default,       // as a real store
  Failure,       // the call's failure message with `code` and `message`
  Unreadable,    // the call's answer message with a text that is no JSON
  None,          // no answer at all
  Held,          // the answer waits for Release(); AsyncInProgress is true meanwhile
  FromWorker,    // the default answer, sent from a worker thread
  EmptyOrderId,  // a purchase whose record has no order id
  Throw,         // the call throws
};

struct ScriptedCall {
  ScriptedAnswer answer = ScriptedAnswer::Default;
  int32_t code = 0;
  std::string message{};
};

class ScriptedPurchaseHelper final : public platform::billing::IPurchaseHelper {
 public:
  explicit ScriptedPurchaseHelper(std::shared_ptr<ScriptedStore> store);
  ~ScriptedPurchaseHelper() override;

  // The next call of that name ("Init", "CanMakePurchases", "LoadStore", "PurchaseItem",
  // "ConsumeItem", "ProductDetails", "Purchases") answers so; scripts of one name run in order.
  void Script(const std::string& call, ScriptedCall how);
  void SetCanMakePurchases(bool value);
  // Every call in order: "Init(PurchasePluginReceiver)", "LoadStore(a;b)",
  // "PurchaseItem(sku|payload|hash)", "ConsumeItem(sku)", "AttachCurrentThread", ...; the
  // questions "CanMakePurchases" and "AsyncInProgress" only when `withQuestions`.
  std::vector<std::string> Calls(bool withQuestions = false) const;
  // The thread of each call that Calls() lists, in the same order.
  std::vector<std::thread::id> CallThreads(bool withQuestions = false) const;
  // Sends the held answers, in order.
  void Release();
  // Waits for the workers' answers to be posted.
  void JoinWorkers();

  void AttachCurrentThread() override;
  void Init(const std::string& receiverObjectName) override;
  bool CanMakePurchases() override;
  bool AsyncInProgress() override;
  void LoadStore(const std::string& productIdentifiers) override;
  void PurchaseItem(const std::string& productId, const std::string& payload,
                    const std::string& hash) override;
  void ConsumeItem(const std::string& productId) override;
  std::optional<platform::billing::StoreProductObjects> ProductDetails() override;
  std::optional<platform::billing::StorePurchaseObjects> Purchases() override;

 private:
  struct Message {
    std::string method;
    std::string text;
  };

  ScriptedCall Next(const std::string& call);
  void Record(std::string call, bool question = false);
  // Sends the answer as `how` says; Default answers with `message`.
  void Answer(const ScriptedCall& how, const Message& success, const std::string& failureMethod);
  void Send(const Message& message);

  std::shared_ptr<ScriptedStore> _store;
  mutable std::mutex _syncObject;
  std::map<std::string, std::deque<ScriptedCall>> _scripts;
  std::vector<std::pair<std::string, bool>> _calls;
  std::vector<std::thread::id> _callThreads;
  std::vector<Message> _held;
  std::vector<std::thread> _workers;
  std::string _receiver;
  bool _canMakePurchases = true;
  std::optional<platform::billing::StoreProductObjects> _productDetails;
  std::optional<platform::billing::StorePurchaseObjects> _purchases;
};

}  // namespace test_support
