// The stand-in's billing server: a start issues a transaction for a known price, a process call
// credits an accepted purchase once (crystals, a transaction, a full update for the next user
// request) and answers a repeated order Duplicate, and every rejection credits nothing.

#include "apps/local_server/billing_handlers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// The fixture stores this value in the world as StoreSigningKey and BillingTestSign signs with it,
// so the two sides agree. A change to one alone turns each accepted Google purchase below into
// kInvalidSignature.
constexpr const char* kBillingTestKey = "billing-test-signing-key";

// Signs as the store would: HMAC-SHA256 of the exact bytes of the data, written as lower-case hex.
// The 32-byte digest gives 64 characters.
std::string BillingTestSign(const std::string& data) {
  // The buffer has room for the largest digest OpenSSL can produce. HMAC reports the real size in
  // length, and the loop below stops there, so the unused zero bytes never reach the hex text.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), kBillingTestKey, static_cast<int>(std::string(kBillingTestKey).size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte goes first: 0xA3 becomes "a3".
    hex += kDigits[digest[i] >> 4U];
    hex += kDigits[digest[i] & 0xFU];
  }
  return hex;
}

// Reads an accepted start's reply, {"txId":"..."}. A reply without a usable record leaves
// TransactionId empty, which the tests see as a failed comparison.
struct BillingTestStart {
  std::string TransactionId;
  JSON_RECORD(BillingTestStart, JF(TransactionId, "txId"));
};

// One order's outcome in a process reply: the order's id and a code to compare with
// purchase_results.
struct BillingTestResult {
  std::string OrderId;
  int32_t Result = 0;
  JSON_RECORD(BillingTestResult, JF(OrderId, "i"), JF(Result, "r"));
};

struct BillingTestProcess {
  std::vector<BillingTestResult> Results;
  JSON_RECORD(BillingTestProcess, JF(Results, "p"));
};

class BillingHandlersTest : public test::StandInPlayerFixture {
 protected:
  // The key has to be in the world before a test sends a purchase, because a server without one
  // answers kInvalidSignature whatever the record says.
  BillingHandlersTest() {
    world.Change([](World& w) { w.StoreSigningKey = kBillingTestKey; });
  }

  // A start request from the fixture's player. The "cd" value is itself JSON text kept inside a
  // string, hence its escaped quotes; the server must hand it back unescaped as {"r":null}. In
  // these tests price 1 is crystals_100 and price 2 is crystals_550, while 99 is unknown.
  std::string StartBody(int32_t priceId, const std::string& appKey = "test-app") const {
    return R"({"pd":{"p":)" + std::to_string(priceId) +
           R"(,"a":0.99,"c":"USD","m":13},"gd":{"i":")" + account.SocialId() + R"("},"ak":")" +
           appKey + R"(","si":1,"cd":"{\"r\":null}"})";
  }
  // Returns the id that a later purchase must name. EXPECT is used since ASSERT cannot return from
  // a function with a result; after a failure the caller gets an empty string and carries on.
  std::string StartTransaction(int32_t priceId = 1) {
    const BillingReply reply = billing.Handle("/billing/google/start", StartBody(priceId));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return json::FromJsonStr<BillingTestStart>(reply.body)
        .value_or(BillingTestStart{})
        .TransactionId;
  }
  // The store's record of a purchase of `sku` naming `transaction` and `socialId`.
  static std::string PurchaseRecord(const std::string& orderId, const std::string& sku,
                                    const std::string& transaction, const std::string& socialId) {
    // The payload ties the purchase to an issued transaction and a player. It travels as a string
    // within the record, so ToJsonStr quotes and escapes it rather than nesting it as an object.
    const std::string payload = R"({"t":")" + transaction + R"(","i":")" + socialId + R"("})";
    return R"({"orderId":")" + orderId + R"(","productId":")" + sku + R"(","developerPayload":)" +
           json::ToJsonStr(payload) +
           R"(,"purchaseTime":1,"purchaseState":0,"token":"tk","packageName":"p"})";
  }
  // Wraps one signed record in a process request. The record is escaped for transport, but the
  // signature covers its unescaped text, so the server has to check the string it gets after
  // parsing and not the raw bytes of the body.
  std::string GoogleBody(const std::string& orderId, const std::string& record,
                         const std::string& signature) const {
    return R"({"a":"p","us":")" + account.SocialId() + R"(","ak":"test-app","p":[{"d":)" +
           json::ToJsonStr(record) + R"(,"s":")" + signature + R"(","a":"990000","c":"USD",)" +
           R"("orderId":")" + orderId + R"("}]})";
  }
  // Posts a body that holds exactly one order and returns that order's code. A rejected purchase
  // still arrives with status 200, its reason in the code. With no result in the reply it returns
  // -1 instead of reading the front of an empty list.
  int32_t Process(const std::string& path, const std::string& body) {
    const BillingReply reply = billing.Handle(path, body);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const BillingTestProcess answer =
        json::FromJsonStr<BillingTestProcess>(reply.body).value_or(BillingTestProcess{});
    EXPECT_EQ(answer.Results.size(), 1U) << reply.body;
    return answer.Results.empty() ? -1 : answer.Results.front().Result;
  }
  // Signs the very record it sends, so the signature check passes while the key is set and the
  // outcome depends on the record's contents.
  int32_t ProcessGoogle(const std::string& orderId, const std::string& record) {
    return Process("/billing/google/process", GoogleBody(orderId, record, BillingTestSign(record)));
  }
  // Copies the first account, which is the fixture's player, out of the world. The copy does not
  // follow later changes, so the tests call this again after each step they want to check.
  Account KeptAccount() {
    return world.Read([](const World& w) { return w.Accounts.front(); });
  }

  // Works on the fixture's own world, so a purchase made here is visible to the game handlers and
  // to Kept(). The base class, and with it the world, is built first.
  BillingHandlers billing{world};
};

TEST_F(BillingHandlersTest, AStartIssuesATransactionOnlyForAKnownPriceAndTheAppsKey) {
  const std::string transaction = StartTransaction(2);
  EXPECT_EQ(transaction.size(), 36U);  // a GUID
  const Account kept = KeptAccount();
  ASSERT_EQ(kept.BillingTransactions.size(), 1U);
  EXPECT_EQ(kept.BillingTransactions.front().Id, transaction);
  EXPECT_EQ(kept.BillingTransactions.front().Sku, "crystals_550");
  EXPECT_EQ(kept.BillingTransactions.front().CustomData, R"({"r":null})");
  // The same price asked for again gets a fresh id, so a start is never answered with an earlier
  // transaction.
  EXPECT_NE(StartTransaction(2), transaction);

  struct Case {
    std::string body;
    int32_t status;
  };
  const std::vector<Case> refused = {
      {StartBody(99), 400},
      {StartBody(1, "another-app"), 403},
      {"not json", 400},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.body);
    const BillingReply reply = billing.Handle("/billing/google/start", c.body);
    EXPECT_EQ(reply.status, c.status);
    // A refusal's body is the letter e followed directly by a JSON object, which sets it apart
    // from a normal reply.
    EXPECT_TRUE(reply.body.starts_with("e{")) << reply.body;
  }
  // The two accepted starts account for both entries; the three refused ones stored nothing.
  EXPECT_EQ(KeptAccount().BillingTransactions.size(), 2U);
  EXPECT_EQ(billing.Handle("/billing/nowhere", "{}").status, 404);
}

TEST_F(BillingHandlersTest, AnAcceptedPurchaseIsCreditedOnceAndTheNextRequestGetsAFullUpdate) {
  const double crystals = Kept().Account.Resources.Crystals;
  // Read before the start on purpose: the start and the credit together must move the revision by
  // one.
  const int64_t revision = Kept().Revision;
  const std::string transaction = StartTransaction(1);
  const std::string record =
      PurchaseRecord("GPA.1", "crystals_100", transaction, account.SocialId());

  EXPECT_EQ(ProcessGoogle("GPA.1", record), purchase_results::kSuccessSendToGs);
  PlayerState credited = Kept();
  EXPECT_DOUBLE_EQ(credited.Account.Resources.Crystals, crystals + 110);  // the pack and bonus
  ASSERT_TRUE(credited.Transactions.Transactions);
  ASSERT_EQ(credited.Transactions.Transactions->size(), 1U);
  // The player's first transaction is numbered 1 and carries the store's order id, not the id
  // issued at the start. The full update further down is searched for this same pair.
  EXPECT_EQ(credited.Transactions.Transactions->front().Id, 1);
  EXPECT_EQ(credited.Transactions.Transactions->front().ClientTransactionId, "GPA.1");
  EXPECT_EQ(credited.Revision, revision + 1);
  EXPECT_TRUE(KeptAccount().FullUpdateDue);

  // The same order again, and a second order on the used transaction: nothing more.
  EXPECT_EQ(ProcessGoogle("GPA.1", record), purchase_results::kDuplicate);
  // GPA.2 has not been processed, so it is no duplicate. It fails because GPA.1 has already used
  // up the transaction it names.
  EXPECT_EQ(ProcessGoogle("GPA.2",
                          PurchaseRecord("GPA.2", "crystals_100", transaction, account.SocialId())),
            purchase_results::kInvalidTransactionId);
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, crystals + 110);
  EXPECT_EQ(Kept().Transactions.Transactions->size(), 1U);

  // The first request after the credit is answered with the full state and clears FullUpdateDue.
  // The second one shows that the update is sent once.
  const test::StandInReplyRecord full = Read(handlers.Handle(Request("AutoRefresh", "{}")));
  EXPECT_EQ(full.FullReason, 1);
  ASSERT_TRUE(full.Data);
  EXPECT_NE(full.Data->Text.find(R"("td":{"t":[{"i":1,"c":"GPA.1")"), std::string::npos);
  EXPECT_FALSE(KeptAccount().FullUpdateDue);
  EXPECT_FALSE(Read(handlers.Handle(Request("AutoRefresh", "{}"))).FullReason);
}

TEST_F(BillingHandlersTest, ARejectedPurchaseCreditsNothing) {
  const std::string transaction = StartTransaction(1);
  const std::string me = account.SocialId();
  const std::string good = PurchaseRecord("GPA.9", "crystals_100", transaction, me);
  struct Case {
    std::string name;
    std::string body;
    int32_t result;
  };
  // Each case spoils one thing and keeps the rest valid. The first signs the record with an extra
  // space; the others are signed correctly, so a later check must refuse them. All share GPA.9 and
  // one transaction, which also shows that a rejection uses up neither: a remembered order would
  // make the next case answer Duplicate.
  const std::vector<Case> cases = {
      {"signature", GoogleBody("GPA.9", good, BillingTestSign(good + " ")),
       purchase_results::kInvalidSignature},
      {"another player",
       GoogleBody("GPA.9", PurchaseRecord("GPA.9", "crystals_100", transaction, "um999"),
                  BillingTestSign(PurchaseRecord("GPA.9", "crystals_100", transaction, "um999"))),
       purchase_results::kInvalidPaymentData},
      {"unissued transaction",
       GoogleBody("GPA.9", PurchaseRecord("GPA.9", "crystals_100", "0000", me),
                  BillingTestSign(PurchaseRecord("GPA.9", "crystals_100", "0000", me))),
       purchase_results::kInvalidTransactionId},
      {"another product",
       GoogleBody("GPA.9", PurchaseRecord("GPA.9", "crystals_550", transaction, me),
                  BillingTestSign(PurchaseRecord("GPA.9", "crystals_550", transaction, me))),
       purchase_results::kInvalidProduct},
  };
  const double crystals = Kept().Account.Resources.Crystals;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Process("/billing/google/process", c.body), c.result);
  }
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, crystals);
  EXPECT_FALSE(Kept().Transactions.Transactions);
  EXPECT_TRUE(KeptAccount().ProcessedOrders.empty());
  EXPECT_FALSE(KeptAccount().FullUpdateDue);

  // Without a signing key no store signature holds.
  world.Change([](World& w) { w.StoreSigningKey.reset(); });
  EXPECT_EQ(ProcessGoogle("GPA.9", good), purchase_results::kInvalidSignature);
  // A body that cannot be parsed has no orders to answer for, so the whole call fails with 400
  // instead of a result code.
  EXPECT_EQ(billing.Handle("/billing/google/process", "{").status, 400);
}

TEST_F(BillingHandlersTest, TheDevelopmentHostsCallsAreRefusedOutsideADevelopmentServer) {
  const double crystals = Kept().Account.Resources.Crystals;
  for (const char* path : {"/billing/editor/start", "/billing/editor/process"}) {
    SCOPED_TRACE(path);
    // The process body names a transaction that was never issued, yet the answer is 403 and not a
    // result code: the server's kind is checked before the purchase.
    const BillingReply reply = billing.Handle(path, std::string(path).ends_with("start")
                                                        ? StartBody(2)
                                                        : R"({"p":"crystals_550","t":"x"})");
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.body, R"(e{"c":0,"m":"Not a development server"})");
  }
  EXPECT_TRUE(KeptAccount().BillingTransactions.empty());
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, crystals);
  // The stores' own calls do not depend on it.
  EXPECT_FALSE(StartTransaction().empty());
}

TEST_F(BillingHandlersTest, TheDevelopmentHostsCallTakesAnIssuedTransactionOnce) {
  // Switched on after the billing handlers were built, so they must look at the flag on each call.
  world.Change([](World& w) { w.DevelopmentServer = true; });
  const double crystals = Kept().Account.Resources.Crystals;
  const BillingReply started = billing.Handle("/billing/editor/start", StartBody(2));
  const std::string transaction =
      json::FromJsonStr<BillingTestStart>(started.body).value_or(BillingTestStart{}).TransactionId;
  // This call names product and transaction directly, with no signed record. The transaction id
  // also serves as the order id, so a repeat is a Duplicate.
  const std::string body = R"({"p":"crystals_550","t":")" + transaction + R"("})";
  EXPECT_EQ(Process("/billing/editor/process", body), purchase_results::kSuccessSendToGs);
  EXPECT_EQ(Process("/billing/editor/process", body), purchase_results::kDuplicate);
  EXPECT_EQ(Process("/billing/editor/process", R"({"p":"crystals_550","t":"nope"})"),
            purchase_results::kInvalidTransactionId);
  // The pack's 550 and a bonus of 50, added once over the three calls.
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, crystals + 600);
  EXPECT_EQ(Kept().Transactions.Transactions->front().ClientTransactionId, transaction);
}

}  // namespace
}  // namespace local_server
