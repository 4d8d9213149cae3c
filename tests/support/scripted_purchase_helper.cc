/*
 * Plays the platform store for tests: a shared store object creates, signs, consumes and alters
 * purchases, and a helper turns client calls into messages to the receiver named at Init. A
 * scriptable call first takes its queued script, then changes the store or the loaded lists if
 * that script calls for it, and the messaging calls end in Answer, which sends, holds, drops or
 * throws. Each object guards its state with its own non-recursive mutex, and the helper never
 * calls the store or the host while holding its own. Init has to come before the other messaging
 * calls, because Send uses the receiver name it stores.
 */
#include "support/scripted_purchase_helper.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "apps/local_server/world.h"
#include "core/models/network/hasher.h"
#include "json/json_main.h"
#include "json/record.h"
#include "platform/engine/host.h"
#include "plugins/payments/android_payments.h"

namespace test_support {
namespace {

// Must stay non-empty: PurchaseItem passes it as the success text, and Answer picks the message
// method by whether that text is empty.
constexpr const char* kScriptedUnreadableText = "{not json";

// The store's purchase record.
struct ScriptedPurchaseRecord {
  // Left unset when the purchase is to carry no order id; the other members always hold a value.
  std::optional<std::string> OrderId;
  std::string ProductId;
  std::string DeveloperPayload;
  int64_t PurchaseTime = 0;
  int32_t PurchaseState = 0;
  std::string Token;
  std::string PackageName;

  // These key names are part of the signed text, so renaming one changes both the JSON a client
  // parses and its signature.
  JSON_RECORD(ScriptedPurchaseRecord, JF(OrderId, "orderId"), JF(ProductId, "productId"),
              JF(DeveloperPayload, "developerPayload"), JF(PurchaseTime, "purchaseTime"),
              JF(PurchaseState, "purchaseState"), JF(Token, "token"),
              JF(PackageName, "packageName"));
};

// Holds its own copy of the product, so a list already loaded does not follow later changes in the
// store. Only the price amount and currency code can come back as nullopt; the other getters wrap
// plain strings and so always have a value, even an empty one.
class ScriptedProductObject final : public platform::billing::IStoreProductObject {
 public:
  explicit ScriptedProductObject(ScriptedProduct product) : _product(std::move(product)) {}
  std::optional<std::string> GetType() const override { return _product.type; }
  std::optional<std::string> GetSku() const override { return _product.sku; }
  std::optional<std::string> GetPrice() const override { return _product.formattedPrice; }
  std::optional<std::string> GetTitle() const override { return _product.title; }
  std::optional<std::string> GetDescription() const override { return _product.description; }
  std::optional<std::string> GetPriceAmount() const override { return _product.priceAmount; }
  std::optional<std::string> GetPriceCurrencyCode() const override {
    return _product.priceCurrencyCode;
  }

 private:
  ScriptedProduct _product;
};

// A snapshot as well: after Consume or Forge, the client keeps seeing the old JSON and signature
// until LoadStore builds new objects.
class ScriptedPurchaseObject final : public platform::billing::IStorePurchaseObject {
 public:
  explicit ScriptedPurchaseObject(ScriptedOwnedPurchase purchase)
      : _purchase(std::move(purchase)) {}
  std::optional<std::string> GetOriginalJson() const override { return _purchase.originalJson; }
  std::optional<std::string> GetSignature() const override { return _purchase.signature; }

 private:
  ScriptedOwnedPurchase _purchase;
};

// A getter that throws, as a failing call of the store side does.
class ThrowingProductObject final : public platform::billing::IStoreProductObject {
 public:
  std::optional<std::string> GetType() const override { return Fail(); }
  std::optional<std::string> GetSku() const override { return Fail(); }
  std::optional<std::string> GetPrice() const override { return Fail(); }
  std::optional<std::string> GetTitle() const override { return Fail(); }
  std::optional<std::string> GetDescription() const override { return Fail(); }
  std::optional<std::string> GetPriceAmount() const override { return Fail(); }
  std::optional<std::string> GetPriceCurrencyCode() const override { return Fail(); }

 private:
  // Declared with the getters' return type, though it never returns, so that each override can be
  // a single return statement.
  static std::optional<std::string> Fail() {
    throw std::runtime_error("java.lang.NullPointerException: scripted");
  }
};

// Builds the failure text from the script's code and message; an unscripted code is 0 and an
// unscripted message is empty.
std::string ScriptedErrorText(const ScriptedCall& how) {
  plugins::AndroidErrorResponse response;
  response.Code = how.code;
  response.Message = how.message;
  return json::ToJsonStr(response);
}

}  // namespace

// Reads the key from a newly made world on each call, so changing the key of a running world does
// not change what the store signs with.
std::string ScriptedStore::SigningKey() { return local_server::World().StoreSigningKey; }

// The HMAC covers the exact bytes of the JSON text; parsing and rewriting the record, even with
// equal values, can give a text that no longer matches.
std::string ScriptedStore::Sign(const std::string& originalJson) {
  return core::Hasher::GetHmacSha256(SigningKey(), originalJson);
}

void ScriptedStore::AddProduct(ScriptedProduct product) {
  std::lock_guard lock(_syncObject);
  _products.push_back(std::move(product));
}

// A given order id leaves the counter alone; otherwise the first purchase gets "GPA.0000-1" and
// the counter moves to 2.
ScriptedOwnedPurchase ScriptedStore::AddOwned(const std::string& productId,
                                              const std::string& payload,
                                              std::optional<std::string> orderId) {
  std::lock_guard lock(_syncObject);
  auto purchase = MakePurchase(
      productId, payload, orderId ? *orderId : "GPA.0000-" + std::to_string(_nextOrder++), true);
  _owned.push_back(purchase);
  return purchase;
}

std::vector<ScriptedProduct> ScriptedStore::Products() const {
  std::lock_guard lock(_syncObject);
  return _products;
}

std::vector<ScriptedOwnedPurchase> ScriptedStore::Owned() const {
  std::lock_guard lock(_syncObject);
  return _owned;
}

std::vector<ScriptedOwnedPurchase> ScriptedStore::Consumed() const {
  std::lock_guard lock(_syncObject);
  return _consumed;
}

// The counter advances even when the order id is to be left out, because MakePurchase still
// derives the token from it and tokens stay distinct.
ScriptedOwnedPurchase ScriptedStore::Buy(const std::string& productId, const std::string& payload,
                                         bool emptyOrderId) {
  std::lock_guard lock(_syncObject);
  auto purchase =
      MakePurchase(productId, payload, "GPA.0000-" + std::to_string(_nextOrder++), !emptyOrderId);
  _owned.push_back(purchase);
  return purchase;
}

// Moves only the first match to the consumed list. With two owned purchases of one product, the
// first call leaves one owned, the second leaves none and a third returns false.
bool ScriptedStore::Consume(const std::string& productId) {
  std::lock_guard lock(_syncObject);
  for (auto it = _owned.begin(); it != _owned.end(); ++it) {
    if (it->productId != productId) continue;
    // Copied before the erase, which destroys the element and invalidates the iterator; the loop
    // therefore has to end here.
    _consumed.push_back(*it);
    _owned.erase(it);
    return true;
  }
  return false;
}

// Replaces the signature alone and leaves the JSON as it was. An empty order id matches the first
// purchase that was made without one.
bool ScriptedStore::Forge(const std::string& orderId, const std::string& signature) {
  std::lock_guard lock(_syncObject);
  for (auto& owned : _owned) {
    if (owned.orderId != orderId) continue;
    owned.signature = signature;
    return true;
  }
  return false;
}

// The caller must hold the store's mutex, since this reads the order counter without locking;
// taking the lock here would deadlock with AddOwned and Buy.
ScriptedOwnedPurchase ScriptedStore::MakePurchase(const std::string& productId,
                                                  const std::string& payload, std::string orderId,
                                                  bool writeOrderId) {
  ScriptedPurchaseRecord record;
  if (writeOrderId) record.OrderId = orderId;
  record.ProductId = productId;
  record.DeveloperPayload = payload;
  // The argument's increment has already run, so the first purchase with a generated id,
  // "GPA.0000-1", gets the time 1700000000002.
  record.PurchaseTime = 1'700'000'000'000 + _nextOrder;
  record.Token = "token-" + orderId;
  record.PackageName = kPackageName;
  ScriptedOwnedPurchase purchase;
  // The token was built from the order id above, so the string can be moved from only now.
  purchase.orderId = writeOrderId ? std::move(orderId) : std::string();
  purchase.productId = productId;
  purchase.developerPayload = payload;
  purchase.originalJson = json::ToJsonStr(record);
  // Signing comes last because it needs the finished JSON text.
  purchase.signature = Sign(purchase.originalJson);
  return purchase;
}

ScriptedPurchaseHelper::ScriptedPurchaseHelper(std::shared_ptr<ScriptedStore> store)
    : _store(std::move(store)) {}

// Workers capture this and use its mutex and receiver name, so they must finish before the members
// go; destroying a joinable thread would also end the process.
ScriptedPurchaseHelper::~ScriptedPurchaseHelper() { JoinWorkers(); }

void ScriptedPurchaseHelper::Script(const std::string& call, ScriptedCall how) {
  std::lock_guard lock(_syncObject);
  _scripts[call].push_back(std::move(how));
}

void ScriptedPurchaseHelper::SetCanMakePurchases(bool value) {
  std::lock_guard lock(_syncObject);
  _canMakePurchases = value;
}

std::vector<std::string> ScriptedPurchaseHelper::Calls(bool withQuestions) const {
  std::lock_guard lock(_syncObject);
  std::vector<std::string> calls;
  for (const auto& [call, question] : _calls) {
    if (withQuestions || !question) calls.push_back(call);
  }
  return calls;
}

std::vector<std::thread::id> ScriptedPurchaseHelper::CallThreads(bool withQuestions) const {
  std::lock_guard lock(_syncObject);
  std::vector<std::thread::id> threads;
  // Walks by index because Record appends to both vectors under one lock, which keeps entry i of
  // each about the same call.
  for (size_t i = 0; i < _calls.size(); ++i) {
    if (withQuestions || !_calls[i].second) threads.push_back(_callThreads[i]);
  }
  return threads;
}

// Takes the whole list first, so AsyncInProgress is already false when the first held answer goes
// out, and an answer held during delivery waits for the next Release.
void ScriptedPurchaseHelper::Release() {
  std::vector<Message> held;
  {
    std::lock_guard lock(_syncObject);
    held.swap(_held);
  }
  // Sent without the lock, because Send takes the same mutex.
  for (const auto& message : held) Send(message);
}

void ScriptedPurchaseHelper::JoinWorkers() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(_syncObject);
    workers.swap(_workers);
  }
  // Joined without the lock: a worker still waiting for the mutex in Send could otherwise never
  // finish.
  for (auto& worker : workers) worker.join();
}

// Takes the oldest script queued for that call name. With none queued it returns a default
// ScriptedCall, whose answer is Default, so each script affects one call only.
ScriptedCall ScriptedPurchaseHelper::Next(const std::string& call) {
  std::lock_guard lock(_syncObject);
  auto& queue = _scripts[call];
  if (queue.empty()) return {};
  ScriptedCall how = std::move(queue.front());
  queue.pop_front();
  return how;
}

void ScriptedPurchaseHelper::Record(std::string call, bool question) {
  std::lock_guard lock(_syncObject);
  _calls.emplace_back(std::move(call), question);
  _callThreads.push_back(std::this_thread::get_id());
}

// Looks up the receiver at sending time, so a held answer goes to the name given by the latest
// Init. With no current host the message is dropped.
void ScriptedPurchaseHelper::Send(const Message& message) {
  std::string receiver;
  {
    std::lock_guard lock(_syncObject);
    receiver = _receiver;
  }
  // Runs after the lock is released, so that code reached through the host can call back into this
  // helper.
  if (auto* host = platform::engine::Host::Current()) {
    host->SendMessage(receiver, message.method, message.text);
  }
}

// Carries out a script once the caller has done its store work; it changes no purchase itself.
// Held and FromWorker both deliver the success message, one at Release and the other from a new
// thread.
void ScriptedPurchaseHelper::Answer(const ScriptedCall& how, const Message& success,
                                    const std::string& failureMethod) {
  switch (how.answer) {
    case ScriptedAnswer::Failure:
      Send({failureMethod, ScriptedErrorText(how)});
      return;
    case ScriptedAnswer::Unreadable:
      // Calls whose success carries no text, such as Init, send the bad text to their failure
      // method, where a text is expected. PurchaseItem's success does carry text, so there it
      // arrives as "OnPurchaseSuccess".
      Send({success.text.empty() ? failureMethod : success.method, kScriptedUnreadableText});
      return;
    case ScriptedAnswer::None:
      return;
    case ScriptedAnswer::Held: {
      std::lock_guard lock(_syncObject);
      _held.push_back(success);
      return;
    }
    case ScriptedAnswer::FromWorker: {
      std::lock_guard lock(_syncObject);
      // The message is captured by value because the caller's object may be gone when the thread
      // runs. The thread may start at once, but its Send waits until this lock is released.
      _workers.emplace_back([this, success] { Send(success); });
      return;
    }
    case ScriptedAnswer::Throw:
      throw std::runtime_error("java.lang.IllegalStateException: scripted");
    case ScriptedAnswer::Default:
    case ScriptedAnswer::EmptyOrderId:
      Send(success);
      return;
  }
}

void ScriptedPurchaseHelper::AttachCurrentThread() { Record("AttachCurrentThread"); }

void ScriptedPurchaseHelper::Init(const std::string& receiverObjectName) {
  Record("Init(" + receiverObjectName + ")");
  const auto how = Next("Init");
  {
    std::lock_guard lock(_syncObject);
    // Stored before Answer, so that Init's own reply already goes to the new receiver.
    _receiver = receiverObjectName;
  }
  Answer(how, {"OnInitCompleteSuccess", ""}, "OnInitFailed");
}

// A queued script is used up here whatever it says, but only Throw has an effect; otherwise the
// result is the flag from SetCanMakePurchases.
bool ScriptedPurchaseHelper::CanMakePurchases() {
  Record("CanMakePurchases", true);
  if (Next("CanMakePurchases").answer == ScriptedAnswer::Throw) {
    throw std::runtime_error("java.lang.IllegalStateException: scripted");
  }
  std::lock_guard lock(_syncObject);
  return _canMakePurchases;
}

// True only while answers are held: one scripted as None or still on a worker does not count. It
// takes no script.
bool ScriptedPurchaseHelper::AsyncInProgress() {
  Record("AsyncInProgress", true);
  std::lock_guard lock(_syncObject);
  return !_held.empty();
}

// Fills both lists before answering, so they are in place when the client handles the message.
// They are also replaced when the script is Failure, Unreadable, None or Held, since only the
// message differs.
void ScriptedPurchaseHelper::LoadStore(const std::string& productIdentifiers) {
  Record("LoadStore(" + productIdentifiers + ")");
  const auto how = Next("LoadStore");
  // Answer throws here, so a scripted Throw leaves the previously loaded lists untouched.
  if (how.answer == ScriptedAnswer::Throw) Answer(how, {}, "");
  std::vector<std::string> asked;
  for (size_t start = 0; start <= productIdentifiers.size();) {
    // With no further ';' the find gives npos and min turns it into the text's length. For "a;b"
    // the pieces are [0,1) and [2,3), then start becomes 4, past the size 3, and the loop ends. An
    // empty text yields one empty identifier.
    const size_t end = std::min(productIdentifiers.find(';', start), productIdentifiers.size());
    asked.push_back(productIdentifiers.substr(start, end - start));
    start = end + 1;
  }
  platform::billing::StoreProductObjects products;
  for (const auto& product : _store->Products()) {
    if (std::find(asked.begin(), asked.end(), product.sku) == asked.end()) continue;
    products.push_back(std::make_shared<ScriptedProductObject>(product));
  }
  platform::billing::StorePurchaseObjects purchases;
  // Owned purchases are not filtered by the asked identifiers.
  for (const auto& purchase : _store->Owned()) {
    purchases.push_back(std::make_shared<ScriptedPurchaseObject>(purchase));
  }
  {
    std::lock_guard lock(_syncObject);
    _productDetails = std::move(products);
    _purchases = std::move(purchases);
  }
  Answer(how, {"OnInventoryLoadSuccess", ""}, "OnInventoryLoadFailed");
}

void ScriptedPurchaseHelper::PurchaseItem(const std::string& productId, const std::string& payload,
                                          const std::string& hash) {
  Record("PurchaseItem(" + productId + "|" + payload + "|" + hash + ")");
  const auto how = Next("PurchaseItem");
  // These three end before the store is touched, so no purchase is made and no order number is
  // used.
  if (how.answer == ScriptedAnswer::Throw || how.answer == ScriptedAnswer::Failure ||
      how.answer == ScriptedAnswer::Unreadable) {
    Answer(how, {"OnPurchaseSuccess", kScriptedUnreadableText}, "OnPurchaseFailed");
    return;
  }
  // The purchase is owned from here on, even if the script is None or Held. That lets a test have
  // a purchase whose answer never came, which a later LoadStore still reports.
  const auto purchase = _store->Buy(productId, payload, how.answer == ScriptedAnswer::EmptyOrderId);
  plugins::SuccessPurchaseResponse response;
  response.PurchaseJson = purchase.originalJson;
  response.Signature = purchase.signature;
  // If no product has this id the price fields keep their defaults; if several do, the last one
  // wins.
  for (const auto& product : _store->Products()) {
    if (product.sku != productId) continue;
    response.PriceAmount = product.priceAmount;
    response.PriceCurrencyCode = product.priceCurrencyCode;
  }
  Answer(how, {"OnPurchaseSuccess", json::ToJsonStr(response)}, "OnPurchaseFailed");
}

void ScriptedPurchaseHelper::ConsumeItem(const std::string& productId) {
  Record("ConsumeItem(" + productId + ")");
  const auto how = Next("ConsumeItem");
  // Only these answers take the purchase out of the store. After a scripted Failure, Unreadable,
  // None or Throw it is still owned and can be consumed again.
  if (how.answer == ScriptedAnswer::Default || how.answer == ScriptedAnswer::Held ||
      how.answer == ScriptedAnswer::FromWorker) {
    if (!_store->Consume(productId)) {
      // Replaces the script, so the failure goes out at once even if the call was scripted as Held
      // or FromWorker.
      Answer({ScriptedAnswer::Failure, 8, "Item not owned"}, {}, "OnConsumeFailed");
      return;
    }
  }
  Answer(how, {"OnConsumeSuccess", ""}, "OnConsumeFailed");
}

// Scripted to throw, it returns a list with one object whose getters throw, so the failure appears
// when the client reads the product and not here. Before the first LoadStore the result is
// nullopt. Neither this nor Purchases is recorded in Calls.
std::optional<platform::billing::StoreProductObjects> ScriptedPurchaseHelper::ProductDetails() {
  if (Next("ProductDetails").answer == ScriptedAnswer::Throw) {
    return platform::billing::StoreProductObjects{std::make_shared<ThrowingProductObject>()};
  }
  std::lock_guard lock(_syncObject);
  return _productDetails;
}

// Unlike ProductDetails, a scripted Throw fails the read of the list itself.
std::optional<platform::billing::StorePurchaseObjects> ScriptedPurchaseHelper::Purchases() {
  if (Next("Purchases").answer == ScriptedAnswer::Throw) {
    throw std::runtime_error("java.lang.NoSuchFieldError: Purchases");
  }
  std::lock_guard lock(_syncObject);
  return _purchases;
}

}  // namespace test_support
