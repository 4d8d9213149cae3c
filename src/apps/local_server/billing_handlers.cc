/*
 * Answers the billing calls of the stores: a start call records a transaction on the player's
 * account, and a later process call turns store orders into result codes and credit. Handle picks
 * the call by path and runs it inside one world change, so the checks, the used mark, the
 * processed order and the credit belong to one step. Start must come first, since Judge and
 * ProcessEditor accept only a transaction found in BillingTransactions and not yet used. Problems
 * with the whole request are thrown as BillingRefusal and become an HTTP status, while problems
 * with one order become that order's result.
 */
#include "apps/local_server/billing_handlers.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "apps/local_server/purchase_credit.h"
#include "apps/local_server/world.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// The app key of the served game settings.
constexpr std::string_view kBillingAppKey = "test-app";

struct BillingPrice {
  int32_t Id = 0;
  std::string Sku;
  double Amount = 0;
  std::string Currency;
  JSON_RECORD(BillingPrice, JF(Id, "i"), JF(Sku, "p"), JF(Amount, "a"), JF(Currency, "c"));
};

struct BillingDataRecord {
  std::vector<BillingPrice> Prices;
  JSON_RECORD(BillingDataRecord, JF(Prices, "p"));
};

struct StartPaymentData {
  // Optional so that a request without a price differs from one that names id 0; Start answers
  // both a missing and an unlisted id with 400.
  std::optional<int32_t> PriceId;
  JSON_RECORD(StartPaymentData, JF(PriceId, "p"));
};

struct StartGameData {
  std::string UserSocialId;
  JSON_RECORD(StartGameData, JF(UserSocialId, "i"));
};

struct StartBody {
  StartPaymentData Payment;
  StartGameData Game;
  std::string AppKey;
  std::string CustomData;
  JSON_RECORD(StartBody, JF(Payment, "pd"), JF(Game, "gd"), JF(AppKey, "ak"), JF(CustomData, "cd"));
};

struct StartAnswer {
  std::string TransactionId;
  JSON_RECORD(StartAnswer, JF(TransactionId, "txId"));
};

struct GooglePurchaseBody {
  // Kept as the text that was sent, because the signature covers these exact bytes; parsing and
  // writing it again could change spacing or key order and break the check.
  std::string PurchaseData;
  std::string Signature;
  std::string OrderId;
  JSON_RECORD(GooglePurchaseBody, JF(PurchaseData, "d"), JF(Signature, "s"),
              JF(OrderId, "orderId"));
};

struct ApplePurchaseBody {
  std::string ProductId;
  std::string TransactionId;
  std::string DeveloperPayload;
  JSON_RECORD(ApplePurchaseBody, JF(ProductId, "p"), JF(TransactionId, "t"),
              JF(DeveloperPayload, "dp"));
};

struct GoogleProcessBody {
  std::string UserSocialId;
  std::string AppKey;
  std::vector<GooglePurchaseBody> Purchases;
  JSON_RECORD(GoogleProcessBody, JF(UserSocialId, "us"), JF(AppKey, "ak"), JF(Purchases, "p"));
};

struct AppleProcessBody {
  std::string UserSocialId;
  std::string AppKey;
  std::vector<ApplePurchaseBody> Purchases;
  JSON_RECORD(AppleProcessBody, JF(UserSocialId, "us"), JF(AppKey, "ak"), JF(Purchases, "p"));
};

struct EditorProcessBody {
  std::string ProductId;
  std::string TransactionId;
  JSON_RECORD(EditorProcessBody, JF(ProductId, "p"), JF(TransactionId, "t"));
};

// The store's purchase record, as the Google process call carries it.
struct StorePurchaseRecord {
  std::string OrderId;
  std::string ProductId;
  std::string DeveloperPayload;
  JSON_RECORD(StorePurchaseRecord, JF(OrderId, "orderId"), JF(ProductId, "productId"),
              JF(DeveloperPayload, "developerPayload"));
};

// The developer payload the client hands the store: the transaction and the player.
struct PayloadRecord {
  std::string TransactionId;
  std::string UserSocialId;
  JSON_RECORD(PayloadRecord, JF(TransactionId, "t"), JF(UserSocialId, "i"));
};

struct PurchaseResultRecord {
  std::string OrderId;
  int32_t Result = 0;
  JSON_RECORD(PurchaseResultRecord, JF(OrderId, "i"), JF(Result, "r"));
};

struct ProcessAnswer {
  std::vector<PurchaseResultRecord> Results;
  JSON_RECORD(ProcessAnswer, JF(Results, "p"));
};

struct BillingFaultRecord {
  int32_t Code = 0;
  std::string Message;
  JSON_RECORD(BillingFaultRecord, JF(Code, "c"), JF(Message, "m"));
};

// One order to judge, in the store's own terms.
struct OrderToJudge {
  std::string orderId;
  std::string productId;
  std::string payload;
  // Starts as false, so an order whose builder sets nothing here is judged kInvalidSignature.
  bool signatureHolds = false;
};

// Ends a whole call with an HTTP status; Handle catches it, so it must be thrown inside the lambda
// given to Change.
class BillingRefusal : public std::runtime_error {
 public:
  BillingRefusal(int32_t status, const std::string& message)
      : std::runtime_error(message), _status(status) {}
  int32_t Status() const { return _status; }

 private:
  int32_t _status;
};

// Parses the same text that is served to clients, once, so Start accepts just the ids the clients
// were given. A text that parses to no value gives an empty list, and then a start call ends in
// 400.
const BillingDataRecord& BillingRows() {
  static const BillingDataRecord rows =
      json::FromJsonStr<BillingDataRecord>(BillingDataJson()).value_or(BillingDataRecord{});
  return rows;
}

// Both a parse error and a body that yields no value become status 400, so callers get a value or
// an exception and need no check of their own.
template <class T>
T ReadBillingBody(const std::string& body) {
  std::optional<T> value;
  try {
    value = json::FromJsonStr<T>(body);
  } catch (const std::exception& e) {
    throw BillingRefusal(400, std::string("Invalid request: ") + e.what());
  }
  if (!value) throw BillingRefusal(400, "Invalid request: no body");
  return *std::move(value);
}

// Reads the account id behind the "um" prefix: "um123" gives 123. The number must reach the end of
// the text, so "um12x" gives nothing, as do a bare "um" and a number too large for int64_t.
std::optional<int64_t> BillingAccountIdOf(std::string_view socialId) {
  if (socialId.size() <= 2 || !socialId.starts_with("um")) return std::nullopt;
  int64_t id = 0;
  const char* end = socialId.data() + socialId.size();
  auto [last, error] = std::from_chars(socialId.data() + 2, end, id);
  if (error != std::errc() || last != end) return std::nullopt;
  return id;
}

Account& RequiredBillingAccount(World& world, std::string_view socialId) {
  const std::optional<int64_t> id = BillingAccountIdOf(socialId);
  Account* account = id ? world.Find(*id) : nullptr;
  if (!account) throw BillingRefusal(403, "Unknown user");
  return *account;
}

void CheckAppKey(std::string_view appKey) {
  if (appKey != kBillingAppKey) throw BillingRefusal(403, "Invalid app key");
}

// Cuts 32 hex characters into groups of 8, 4, 4, 4 and 12 joined by dashes, 36 characters in all.
// NewKey must return at least 20 characters, or the last substr throws, and 32 for a full last
// group.
std::string NewTransactionGuid() {
  const std::string hex = NewKey();
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

bool SignatureHolds(const std::string& key, const std::string& data, const std::string& signature) {
  // Without a signing key no Google order can pass, rather than orders being checked under an
  // empty key.
  if (key.empty()) return false;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(),
            &length)) {
    return false;
  }
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string expected;
  // High half first, then low half: the byte 0xA7 adds "a7". The 32 bytes of SHA-256 become 64
  // characters, and since the digits are lower-case, a signature in upper case does not match.
  for (unsigned int i = 0; i < length; ++i) {
    expected += kHexDigits[digest[i] >> 4U];
    expected += kHexDigits[digest[i] & 0xFU];
  }
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides. Its running time does not depend on where the texts differ.
  return expected.size() == signature.size() &&
         CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

// Looks in one account only, so a transaction issued to another player is not found. The pointer
// can go stale once BillingTransactions grows.
BillingTransaction* IssuedTransaction(Account& account, std::string_view id) {
  for (BillingTransaction& transaction : account.BillingTransactions) {
    if (transaction.Id == id) return &transaction;
  }
  return nullptr;
}

// Searches all accounts, not just the buyer's, so an order credited to one player is a duplicate
// for the others too.
bool IsProcessed(const World& world, std::string_view orderId) {
  for (const Account& account : world.Accounts) {
    if (std::find(account.ProcessedOrders.begin(), account.ProcessedOrders.end(), orderId) !=
        account.ProcessedOrders.end()) {
      return true;
    }
  }
  return false;
}

// Whether the player's data refuses what the purchase is for (an offer not held or without
// purchases left, an upgrade of a premium not held, a premium track bought already): such a
// purchase is not accepted and credits nothing.
bool CreditRefused(const Account& account, const BillingTransaction& transaction) {
  return account.Player &&
         PurchaseCreditRefusal(*account.Player, transaction.PriceId, transaction.CustomData);
}

// The time a purchase is credited at: now, in ms, to a tenth of a second.
int64_t CreditTime() {
  const int64_t ms = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  // Drops the part below 100 ms: 1234567 becomes 1234500.
  return ms - ms % 100;
}

// The result of one store order for `account`, credited when accepted.
int32_t Judge(World& world, Account& account, const OrderToJudge& order) {
  using namespace purchase_results;
  // The order of these checks decides the answer when several would fail: a repeated order is
  // kDuplicate even if its signature is wrong, and the payload is read only after the signature
  // holds.
  if (order.orderId.empty()) return kInvalidPaymentData;
  if (IsProcessed(world, order.orderId)) return kDuplicate;
  if (!order.signatureHolds) return kInvalidSignature;
  std::optional<PayloadRecord> payload;
  try {
    payload = json::FromJsonStr<PayloadRecord>(order.payload);
  } catch (const std::exception&) {
    payload.reset();
  }
  if (!payload) return kInvalidPaymentData;
  // The payload must name the account the process call is for, so an order started by one player
  // is not credited to another.
  if (payload->UserSocialId != account.SocialId()) return kInvalidPaymentData;
  BillingTransaction* transaction = IssuedTransaction(account, payload->TransactionId);
  // A new order id does not revive a spent transaction: one start call leads to at most one
  // credit.
  if (!transaction || transaction->Used) return kInvalidTransactionId;
  if (transaction->Sku != order.productId) return kInvalidProduct;
  if (CreditRefused(account, *transaction)) return kInvalidPaymentData;
  // Nothing is changed before this point, so a refused order can be sent again. Both marks are
  // needed: Used ends the transaction and ProcessedOrders ends the order id.
  transaction->Used = true;
  account.ProcessedOrders.push_back(order.orderId);
  CreditPurchase(account, *transaction, order.orderId, CreditTime());
  return kSuccessSendToGs;
}

std::string Start(World& world, const std::string& body) {
  const StartBody start = ReadBillingBody<StartBody>(body);
  CheckAppKey(start.AppKey);
  const BillingPrice* price = nullptr;
  for (const BillingPrice& row : BillingRows().Prices) {
    if (start.Payment.PriceId && row.Id == *start.Payment.PriceId) price = &row;
  }
  if (!price) throw BillingRefusal(400, "Unknown price");
  Account& account = RequiredBillingAccount(world, start.Game.UserSocialId);
  BillingTransaction transaction;
  transaction.Id = NewTransactionGuid();
  transaction.PriceId = price->Id;
  transaction.Sku = price->Sku;
  transaction.CustomData = start.CustomData;
  account.BillingTransactions.push_back(transaction);
  return json::ToJsonStr(StartAnswer{transaction.Id});
}

std::string ProcessGoogle(World& world, const std::string& body) {
  const GoogleProcessBody process = ReadBillingBody<GoogleProcessBody>(body);
  CheckAppKey(process.AppKey);
  Account& account = RequiredBillingAccount(world, process.UserSocialId);
  ProcessAnswer answer;
  // Orders are judged one after another against the changed account, so an acceptable order sent
  // twice in one body gives kSuccessSendToGs and then kDuplicate.
  for (const GooglePurchaseBody& purchase : process.Purchases) {
    OrderToJudge order;
    order.orderId = purchase.OrderId;
    order.signatureHolds =
        SignatureHolds(world.StoreSigningKey, purchase.PurchaseData, purchase.Signature);
    std::optional<StorePurchaseRecord> record;
    try {
      record = json::FromJsonStr<StorePurchaseRecord>(purchase.PurchaseData);
    } catch (const std::exception&) {
      record.reset();
    }
    if (record) {
      order.productId = record->ProductId;
      order.payload = record->DeveloperPayload;
      // The signed record's order id stands over the one the body names beside it.
      if (!record->OrderId.empty() && record->OrderId != order.orderId) {
        order.signatureHolds = false;
      }
    }
    answer.Results.push_back(PurchaseResultRecord{purchase.OrderId, Judge(world, account, order)});
  }
  return json::ToJsonStr(answer);
}

std::string ProcessApple(World& world, const std::string& body) {
  const AppleProcessBody process = ReadBillingBody<AppleProcessBody>(body);
  CheckAppKey(process.AppKey);
  Account& account = RequiredBillingAccount(world, process.UserSocialId);
  ProcessAnswer answer;
  for (const ApplePurchaseBody& purchase : process.Purchases) {
    // No receipts to check here: the payload decides.
    const OrderToJudge order{purchase.TransactionId, purchase.ProductId, purchase.DeveloperPayload,
                             true};
    answer.Results.push_back(
        PurchaseResultRecord{purchase.TransactionId, Judge(world, account, order)});
  }
  return json::ToJsonStr(answer);
}

// The development host's call: its transaction id stands for the order id.
std::string ProcessEditor(World& world, const std::string& body) {
  using namespace purchase_results;
  const EditorProcessBody process = ReadBillingBody<EditorProcessBody>(body);
  if (!world.IsDevServer) throw BillingRefusal(403, "Not a development server");
  ProcessAnswer answer;
  int32_t result = kInvalidTransactionId;
  // The body names no player, so the owner is found by searching the accounts for the transaction,
  // and the loop stops at the first match.
  for (Account& account : world.Accounts) {
    BillingTransaction* transaction = IssuedTransaction(account, process.TransactionId);
    if (!transaction) continue;
    // A credited transaction is both processed and used here; testing the processed orders first
    // makes a repeated call answer kDuplicate and not kInvalidTransactionId.
    if (IsProcessed(world, process.TransactionId)) {
      result = kDuplicate;
    } else if (transaction->Used) {
      result = kInvalidTransactionId;
    } else if (transaction->Sku != process.ProductId) {
      result = kInvalidProduct;
    } else if (CreditRefused(account, *transaction)) {
      result = kInvalidPaymentData;
    } else {
      transaction->Used = true;
      account.ProcessedOrders.push_back(process.TransactionId);
      CreditPurchase(account, *transaction, process.TransactionId, CreditTime());
      result = kSuccessSendToGs;
    }
    break;
  }
  answer.Results.push_back(PurchaseResultRecord{process.TransactionId, result});
  return json::ToJsonStr(answer);
}

BillingReply RefusedBody(int32_t status, const std::string& message) {
  return BillingReply{status, "e" + json::ToJsonStr(BillingFaultRecord{0, message})};
}

}  // namespace

// The rows of "d" point to the price ids through "pi": 1, 2, 10, 11 and 12, the crystals products.
// BillingRows parses this text too, so a price id changed here changes what Start accepts.
const std::string& BillingDataJson() {
  static const std::string text = R"({"p":[{"i":1,"p":"crystals_100","a":0.99,"c":"USD"},)"
                                  R"({"i":2,"p":"crystals_550","a":4.99,"c":"USD"},)"
                                  R"({"i":3,"p":"offer_pack","a":2.99,"c":"USD"},)"
                                  R"({"i":4,"p":"premium_7d","a":1.99,"c":"USD"},)"
                                  R"({"i":5,"p":"premium_30d","a":5.99,"c":"USD"},)"
                                  R"({"i":6,"p":"ultra_30d","a":9.99,"c":"USD"},)"
                                  R"({"i":7,"p":"premium_7d_to_30d","a":3.99,"c":"USD"},)"
                                  R"({"i":8,"p":"premium_30d_to_ultra","a":3.99,"c":"USD"},)"
                                  R"({"i":9,"p":"loyalty_premium_track","a":4.99,"c":"USD"},)"
                                  R"({"i":10,"p":"crystals_1200","a":9.99,"c":"USD"},)"
                                  R"({"i":11,"p":"crystals_2500","a":19.99,"c":"USD"},)"
                                  R"({"i":12,"p":"crystals_6500","a":49.99,"c":"USD"},)"
                                  R"({"i":13,"p":"blueprint_offer","a":4.99,"c":"USD"},)"
                                  R"({"i":14,"p":"blueprint_offer_sale","a":1.99,"c":"USD"}],)"
                                  R"("d":[{"pi":1,"gm":100,"gb":10},{"pi":2,"gm":550,"gb":50},)"
                                  R"({"pi":10,"gm":1200,"gb":150},{"pi":11,"gm":2500,"gb":400},)"
                                  R"({"pi":12,"gm":6500,"gb":1500}]})";
  return text;
}

// Builds the addresses from the prefix that Handle tests, so they fit the calls it knows: for
// google they end in google/start and google/process.
std::string BillingSettingsJson(std::string_view address) {
  const std::string base =
      "http://" + std::string(address) + std::string(BillingHandlers::kPathPrefix);
  const auto store = [&](std::string_view name) {
    const std::string root = base + std::string(name);
    return R"({"s":")" + root + R"(/start","p":")" + root + R"(/process"})";
  };
  return R"({"g":)" + store("google") + R"(,"a":)" + store("apple") + R"(,"e":)" + store("editor") +
         "}";
}

BillingReply BillingHandlers::Handle(std::string_view path, const std::string& body) {
  if (!path.starts_with(kPathPrefix)) return RefusedBody(404, "Not found");
  // "/billing/google/start" leaves "google/start"; the match below is exact, so a trailing slash
  // ends in 404.
  const std::string_view call = path.substr(kPathPrefix.size());
  return _world.Change([&](World& world) -> BillingReply {
    try {
      if (call == "google/start" || call == "apple/start" || call == "editor/start") {
        return BillingReply{200, Start(world, body)};
      }
      if (call == "google/process") return BillingReply{200, ProcessGoogle(world, body)};
      if (call == "apple/process") return BillingReply{200, ProcessApple(world, body)};
      if (call == "editor/process") return BillingReply{200, ProcessEditor(world, body)};
    } catch (const BillingRefusal& refusal) {
      return RefusedBody(refusal.Status(), refusal.what());
    }
    // Reached by a call name that matched nothing; this 404 and the refusals above return
    // normally, so Change sees no exception from them.
    return RefusedBody(404, "Not found");
  });
}

}  // namespace local_server
