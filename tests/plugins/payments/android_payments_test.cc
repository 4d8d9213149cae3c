/*
 * Follows the Android payments plugin from a call to the callback it ends in. The plugin passes
 * its calls to a scripted purchase helper that works on a scripted store; the answers come back as
 * named messages to a receiver object, which parses them and calls the events processor. A
 * recording processor keeps the callbacks in order together with their lists and errors. Scripts
 * are set before the call they affect, and they make an answer throw, lose fields, wait, or come
 * from another thread. The last tests cover the account hash, the plugin chosen on a development
 * host and the naming of error codes.
 */
#include "plugins/payments/android_payments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"
#include "support/scripted_purchase_helper.h"

namespace plugins {
namespace {

using test_support::ScriptedAnswer;
using test_support::ScriptedCall;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Journals each callback with what it carried.
class RecordingBridgeProcessor final : public IPaymentEventsProcessor {
 public:
  std::vector<std::string> calls;
  // Empty both before a callback and after one that carried no list; the journal entry "(none)"
  // tells the two apart.
  std::optional<std::vector<Product>> products;
  // Written by the load callback and by the purchase callback, so it holds the list of whichever
  // came last.
  std::optional<std::vector<Purchase>> purchases;
  // Grows over the whole test: clearing the journal does not clear it.
  std::vector<PaymentError> errors;

  void OnInitCompleteSuccess() override { calls.emplace_back("OnInitCompleteSuccess"); }
  void OnInitFailed(const PaymentError& error) override { Error("OnInitFailed", error); }
  void OnStoreProductsLoadSuccess(const std::optional<std::vector<Product>>& list) override {
    calls.push_back("OnStoreProductsLoadSuccess" + Count(list));
    products = list;
  }
  void OnStorePurchasesLoadSuccess(const std::optional<std::vector<Purchase>>& list) override {
    calls.push_back("OnStorePurchasesLoadSuccess" + Count(list));
    purchases = list;
  }
  void OnStoreLoadFailed(const PaymentError& error) override { Error("OnStoreLoadFailed", error); }
  void OnPurchasesSuccess(const std::optional<std::vector<Purchase>>& list) override {
    calls.push_back("OnPurchasesSuccess" + Count(list));
    purchases = list;
  }
  void OnPurchaseFailed(const PaymentError& error) override { Error("OnPurchaseFailed", error); }
  void OnConsumeSuccess() override { calls.emplace_back("OnConsumeSuccess"); }
  void OnConsumeFailed(const PaymentError& error) override { Error("OnConsumeFailed", error); }
  void OnErrorOccurred(const PaymentError& error) override { Error("OnErrorOccurred", error); }

 private:
  template <class T>
  static std::string Count(const std::optional<std::vector<T>>& list) {
    // An empty list gives "(0)" and a missing one "(none)", a difference that the tests on
    // unreadable products and empty arrays rely on.
    return list ? "(" + std::to_string(list->size()) + ")" : "(none)";
  }
  void Error(const std::string& name, const PaymentError& error) {
    // Notes the code as a number, so the tests show the value that reaches the processor, such as
    // "OnStoreLoadFailed(-1006)".
    calls.push_back(name + "(" + std::to_string(static_cast<int32_t>(error.Code)) + ")");
    errors.push_back(error);
  }
};

// An exception_ptr gives no access to its text, so it has to be thrown again and caught to read
// the message.
std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return "none";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  }
}

class AndroidPaymentsTest : public platform::engine::test::EngineFixture {
 protected:
  // Amounts are in millionths of the currency unit, so 1990000 is 1.99. The third product's amount
  // is no number and leads to the fallback price.
  AndroidPaymentsTest() {
    store->AddProduct({.sku = "crystals_1",
                       .formattedPrice = "$1.99",
                       .priceAmount = "1990000",
                       .priceCurrencyCode = "USD"});
    store->AddProduct({.sku = "crystals_2",
                       .formattedPrice = "¥1,200",
                       .priceAmount = "1200000000",
                       .priceCurrencyCode = "JPY"});
    store->AddProduct({.sku = "crystals_3",
                       .formattedPrice = "4,99 €",
                       .priceAmount = "about five",
                       .priceCurrencyCode = "EUR"});
  }

  // Drops the OnInitCompleteSuccess entry, so later comparisons start empty. The helper's journal
  // is not cleared and still begins with its attach and init calls.
  void InitializePlugin() {
    plugin.Initialize(processor);
    processor->calls.clear();
  }

  std::shared_ptr<test_support::ScriptedStore> store =
      std::make_shared<test_support::ScriptedStore>();
  std::shared_ptr<test_support::ScriptedPurchaseHelper> helper =
      std::make_shared<test_support::ScriptedPurchaseHelper>(store);
  // The fixture holds the owning pointer and the plugin only a weak one, so a test can end the
  // processor's life by resetting this member.
  std::shared_ptr<RecordingBridgeProcessor> processor =
      std::make_shared<RecordingBridgeProcessor>();
  // Declared after the helper, and the helper after the store, because each is built from the one
  // before it.
  AndroidPaymentsPlugin plugin{helper};
};

// The second Initialize adds no helper call and no callback.
TEST_F(AndroidPaymentsTest, InitializeMakesTheKeptReceiverThenAttachesAndInitsOnce) {
  plugin.Initialize(processor);
  plugin.Initialize(processor);

  EXPECT_THAT(helper->Calls(), ElementsAre("AttachCurrentThread", "Init(PurchasePluginReceiver)"));
  EXPECT_THAT(processor->calls, ElementsAre("OnInitCompleteSuccess"));
  const auto object = host->FindObject("PurchasePluginReceiver");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetScene(), nullptr);  // long-lived, not a scene's
  const auto receiver = object->GetComponent<AndroidPaymentsReceiver>();
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->PurchaseHelperJavaClass, "com.velmora.billing.PurchaseHelper");
}

TEST_F(AndroidPaymentsTest, InitializeReusesAnExistingReceiverObjectWithAnEngineError) {
  // The object and its component exist beforehand, so each gives one console error, and
  // initialisation still completes with them.
  host->CreateObject("PurchasePluginReceiver")->AddComponent<AndroidPaymentsReceiver>();
  plugin.Initialize(processor);
  EXPECT_THAT(ConsoleWith("has already been created"), SizeIs(1));
  EXPECT_THAT(ConsoleWith("has already been added"), SizeIs(1));
  EXPECT_THAT(processor->calls, ElementsAre("OnInitCompleteSuccess"));
}

TEST_F(AndroidPaymentsTest, InitializeWithoutAProcessorIsAnArgumentError) {
  try {
    // An empty weak pointer is refused before the helper is touched, so not even the thread is
    // attached.
    plugin.Initialize(std::weak_ptr<IPaymentEventsProcessor>());
    FAIL() << "no exception";
  } catch (const base::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "processor");
  }
  EXPECT_THAT(helper->Calls(), IsEmpty());
}

TEST_F(AndroidPaymentsTest, CallsReachTheBillingClassAndItsThrowsReachTheCaller) {
  InitializePlugin();
  plugin.LoadStore({"crystals_1", "crystals_2"});
  plugin.LoadStore({"crystals_1"});
  helper->Script("ConsumeItem", {ScriptedAnswer::Throw});
  // The helper's exception passes through the plugin unchanged, and the next line shows that the
  // plugin is not left busy by it.
  EXPECT_THROW(plugin.ConsumeItem("crystals_1"), std::runtime_error);
  EXPECT_FALSE(plugin.LastOperationInProgress());
  EXPECT_TRUE(plugin.CanMakePurchases());
  EXPECT_EQ(plugin.GetReceipt(), std::nullopt);
  // The call that threw is in the journal too, while the three queries above add nothing to it.
  EXPECT_THAT(helper->Calls(), ElementsAre("AttachCurrentThread", "Init(PurchasePluginReceiver)",
                                           "LoadStore(crystals_1;crystals_2)",
                                           "LoadStore(crystals_1)", "ConsumeItem(crystals_1)"));
}

TEST_F(AndroidPaymentsTest, ALoadAnswerPricesProductsAndPricesOwnedPurchasesByTheirProduct) {
  InitializePlugin();
  // Owned in upper case but on sale in lower case, so the price is found only if the ids are
  // compared without regard to case.
  store->AddOwned("CRYSTALS_1", R"({"t":"tx-1","i":"social-1"})");
  plugin.LoadStore({"crystals_1", "crystals_2", "crystals_3"});

  EXPECT_THAT(processor->calls,
              ElementsAre("OnStoreProductsLoadSuccess(3)", "OnStorePurchasesLoadSuccess(1)"));
  const auto& products = *processor->products;
  // 1990000 divided by a million is 1.99, followed by the currency code.
  EXPECT_EQ(products[0].Price, "1.99 USD");
  EXPECT_EQ(products[0].FormatedPrice, "$1.99");
  EXPECT_EQ(products[0].PriceCurrencyCode, "USD");
  // 1200000000 millionths are 1200, written with a thousands separator, two decimals and the yen
  // sign in place of the code.
  EXPECT_EQ(products[1].Price, "1,200.00 円");
  EXPECT_EQ(products[2].Price, "4,99 €");  // not a whole number of millionths
  // When the amount can't be parsed, the store's own formatted text becomes the price and the
  // currency code is left out.
  EXPECT_EQ(products[2].PriceCurrencyCode, std::nullopt);
  EXPECT_THAT(ConsoleWith("Product: can't parse amount [Amount = about five; Currency: EUR]"),
              SizeIs(1));

  const auto& purchase = processor->purchases->at(0);
  EXPECT_EQ(purchase.ProductId, "CRYSTALS_1");
  EXPECT_EQ(purchase.PriceAmount, "1990000");  // the product's, matched ignoring case
  EXPECT_EQ(purchase.PriceCurrencyCode, "USD");
  EXPECT_EQ(purchase.OriginalJson, store->Owned()[0].originalJson);
  EXPECT_EQ(purchase.Signature, store->Owned()[0].signature);
  EXPECT_EQ(purchase.OrderId, store->Owned()[0].orderId);
}

// With no product found, the processor gets no list instead of an empty one. The owned purchase is
// still reported, but it has no product to take a price from.
TEST_F(AndroidPaymentsTest, AnEmptyProductArrayGivesNoListAndUnpricedPurchases) {
  InitializePlugin();
  store->AddOwned("crystals_1", "payload");
  plugin.LoadStore({"unknown_sku"});
  EXPECT_THAT(processor->calls,
              ElementsAre("OnStoreProductsLoadSuccess(none)", "OnStorePurchasesLoadSuccess(1)"));
  EXPECT_EQ(processor->purchases->at(0).PriceAmount, std::nullopt);
}

TEST_F(AndroidPaymentsTest, AnUnreadableProductIsLeftOutAndAFailingFieldReadEndsAsALoadFailure) {
  InitializePlugin();
  // Only the one product fails: it is skipped with a console message, and the processor gets a
  // list that is present but empty.
  helper->Script("ProductDetails", {ScriptedAnswer::Throw});
  plugin.LoadStore({"crystals_1"});
  EXPECT_THAT(processor->calls,
              ElementsAre("OnStoreProductsLoadSuccess(0)", "OnStorePurchasesLoadSuccess(none)"));
  EXPECT_THAT(ConsoleWith("Something going wrong in creating new Product"), SizeIs(1));

  processor->calls.clear();
  // A failure while the purchases are read ends the whole answer: a single load failure replaces
  // both success callbacks, the products' one included.
  helper->Script("Purchases", {ScriptedAnswer::Throw});
  plugin.LoadStore({"crystals_1"});
  EXPECT_THAT(processor->calls, ElementsAre("OnStoreLoadFailed(-1006)"));
  EXPECT_THAT(ConsoleWith("Something going wrong in parsing Inventory or Purchase array"),
              SizeIs(1));
}

TEST_F(AndroidPaymentsTest, APurchaseAnswerCarriesTheRecordSignatureAndPriceData) {
  InitializePlugin();
  const std::string payload = json::ToJsonStr(DeveloperPayload{"tx-7", "social-7"});
  // The payload is JSON with the transaction id and the social id; the account is passed only as a
  // hash.
  plugin.PurchaseItem("crystals_1", payload, AccountHash("social-7"));

  EXPECT_THAT(processor->calls, ElementsAre("OnPurchasesSuccess(1)"));
  const auto& purchase = processor->purchases->at(0);
  const auto owned = store->Owned().at(0);
  EXPECT_EQ(purchase.OrderId, owned.orderId);
  EXPECT_EQ(purchase.DeveloperPayload, payload);
  EXPECT_EQ(purchase.OriginalJson, owned.originalJson);
  EXPECT_EQ(purchase.Signature, owned.signature);
  EXPECT_EQ(purchase.PriceAmount, "1990000");
  EXPECT_EQ(purchase.PriceCurrencyCode, "USD");
  EXPECT_EQ(purchase.PackageName, test_support::ScriptedStore::kPackageName);
  // This message would appear if the answer lacked its price data.
  EXPECT_THAT(ConsoleWith("empty additional data"), IsEmpty());
}

TEST_F(AndroidPaymentsTest, AMissingOrderIdIsThePayloadsTransactionIdElseTheSignature) {
  InitializePlugin();
  // Scripted twice because each entry serves one purchase, and two follow.
  helper->Script("PurchaseItem", {ScriptedAnswer::EmptyOrderId});
  helper->Script("PurchaseItem", {ScriptedAnswer::EmptyOrderId});
  // The order id is empty, so the payload is parsed and its "tx-8" takes its place.
  plugin.PurchaseItem("crystals_1", json::ToJsonStr(DeveloperPayload{"tx-8", "social"}), "h");
  EXPECT_EQ(processor->purchases->at(0).OrderId, "tx-8");
  // This payload can't be parsed, so the signature is used as the order id; the record is the
  // second one the store owns.
  plugin.PurchaseItem("crystals_4", "not a payload", "h");
  EXPECT_EQ(processor->purchases->at(0).OrderId, store->Owned().at(1).signature);

  // Logged for both purchases, since the order id is missing in both; the payload error below
  // belongs to the second alone.
  EXPECT_THAT(ConsoleWith("Transaction id of purchase is null or empty! Seems like Test purchase"),
              SizeIs(2));
  EXPECT_THAT(ConsoleWith("DeveloperPayload. Cannot cast from source type to destination type"),
              SizeIs(1));
  // crystals_4 is not on sale: the message has no price data, which is logged and passed on.
  EXPECT_THAT(ConsoleWith("PaymentsAndroidReceiver: empty additional data [Amount = null; "
                          "Currency: null]"),
              SizeIs(1));
}

// An answer that can't be read still ends in the success callback, but without a list, so a
// processor has to check for that.
TEST_F(AndroidPaymentsTest, AnUnreadablePurchaseAnswerPassesNoList) {
  InitializePlugin();
  helper->Script("PurchaseItem", {ScriptedAnswer::Unreadable});
  plugin.PurchaseItem("crystals_1", "payload", "h");
  EXPECT_THAT(processor->calls, ElementsAre("OnPurchasesSuccess(none)"));
  const auto receiver =
      host->FindObject("PurchasePluginReceiver")->GetComponent<AndroidPaymentsReceiver>();
  processor->calls.clear();
  // A record with an empty "p" and an empty message text are treated like the unreadable answer.
  receiver->ReceiveMessage("OnPurchaseSuccess", R"({"p":"","s":"x"})");
  receiver->ReceiveMessage("OnPurchaseSuccess", "");
  EXPECT_THAT(processor->calls,
              ElementsAre("OnPurchasesSuccess(none)", "OnPurchasesSuccess(none)"));
}

// 42 is no known code, so each message falls back on the default of its own callback: -1004 for
// init, -1006 for loading, -1007 for consuming, and -1000 for purchases and general errors.
TEST_F(AndroidPaymentsTest, EachFailureMessageGivesItsCallbackWithItsDefaultCode) {
  InitializePlugin();
  const auto receiver =
      host->FindObject("PurchasePluginReceiver")->GetComponent<AndroidPaymentsReceiver>();
  for (const char* method : {"OnInitFailed", "OnInventoryLoadFailed", "OnPurchaseFailed",
                             "OnConsumeFailed", "OnErrorOccurred"}) {
    EXPECT_TRUE(receiver->ReceiveMessage(method, R"({"c":42,"m":"boom"})"));
  }
  EXPECT_TRUE(receiver->ReceiveMessage("OnConsumeSuccess", "ignored"));
  // An unknown message name is reported by the return value and calls nothing, as the journal
  // below shows.
  EXPECT_FALSE(receiver->ReceiveMessage("OnSomethingElse", ""));
  EXPECT_THAT(processor->calls, ElementsAre("OnInitFailed(-1004)", "OnStoreLoadFailed(-1006)",
                                            "OnPurchaseFailed(-1000)", "OnConsumeFailed(-1007)",
                                            "OnErrorOccurred(-1000)", "OnConsumeSuccess"));
  EXPECT_EQ(processor->errors[0].Message, "boom");
}

TEST(AndroidPaymentsReceiverTest, ErrorTextsMapTheirCodesAndLogAllButTwo) {
  struct Case {
    std::optional<std::string> text;
    EPaymentErrorCode code;
    std::string message;
    std::string exception;
    bool logged;
  };
  // The first three codes are known and kept; 6 and unreadable texts become the default passed in.
  // The exception keeps the raw code, so {"c":6} gives "Code = 6", and broken JSON gives "Code =
  // 0". An empty or absent text has no exception at all. A cancel by the user and unavailable
  // billing are the two cases that are not logged.
  const std::vector<Case> cases = {
      {R"({"c":-1005,"m":"cancel"})", EPaymentErrorCode::InAppUserCanceled, "cancel",
       "Code = -1005\nMessage = cancel", false},
      {R"({"c":3,"m":"off"})", EPaymentErrorCode::InAppBillingUnavailable, "off",
       "Code = 3\nMessage = off", false},
      {R"({"c":7,"m":"owned"})", EPaymentErrorCode::InAppItemAlreadyOwned, "owned",
       "Code = 7\nMessage = owned", true},
      {R"({"c":6})", EPaymentErrorCode::InAppConsumeFailed, "", "Code = 6\nMessage = empty message",
       true},
      {"{not json", EPaymentErrorCode::InAppConsumeFailed, "", "Code = 0\nMessage = empty message",
       true},
      {std::string(), EPaymentErrorCode::InAppConsumeFailed, "", "none", true},
      {std::nullopt, EPaymentErrorCode::InAppConsumeFailed, "", "none", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    std::vector<std::string> errors;
    // The subscription ends with each round, so the messages of one case are not counted for the
    // next.
    auto subscription = platform::engine::Console::MessageLogged.SubscribeScoped(
        [&](platform::engine::ConsoleMessageType, const std::string& text) {
          errors.push_back(text);
        });
    const auto error =
        AndroidPaymentsReceiver::MakeFaultDto(c.text, EPaymentErrorCode::InAppConsumeFailed);
    EXPECT_EQ(error.Code, c.code);
    EXPECT_EQ(error.Message, c.message);
    // A missing message text stays empty in the error itself but reads "empty message" in the
    // exception.
    EXPECT_EQ(ExceptionMessage(error.Exception), c.exception);
    EXPECT_EQ(errors.size(), c.logged ? 1U : 0U);
  }
}

TEST_F(AndroidPaymentsTest, AnAnswerFromAWorkerReachesTheProcessorOnTheMainThreadNextFrame) {
  InitializePlugin();
  helper->Script("ConsumeItem", {ScriptedAnswer::FromWorker});
  store->AddOwned("crystals_1", "payload");
  plugin.ConsumeItem("crystals_1");
  // Waits until the worker has given its answer, so the empty journal below proves that the answer
  // is being held for the main thread and is not just late.
  helper->JoinWorkers();
  EXPECT_THAT(processor->calls, IsEmpty());
  // Running a frame delivers the waiting answer.
  RunFrame();
  EXPECT_THAT(processor->calls, ElementsAre("OnConsumeSuccess"));
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
}

// Without the script the answer comes inside the LoadStore call; holding it makes the busy state
// between call and answer visible.
TEST_F(AndroidPaymentsTest, AHeldAnswerKeepsTheStoreBusyUntilReleased) {
  InitializePlugin();
  helper->Script("LoadStore", {ScriptedAnswer::Held});
  plugin.LoadStore({"crystals_1"});
  EXPECT_TRUE(plugin.LastOperationInProgress());
  EXPECT_THAT(processor->calls, IsEmpty());
  helper->Release();
  EXPECT_FALSE(plugin.LastOperationInProgress());
  EXPECT_THAT(processor->calls,
              ElementsAre("OnStoreProductsLoadSuccess(1)", "OnStorePurchasesLoadSuccess(none)"));
}

TEST_F(AndroidPaymentsTest, AnAnswerAfterTheProcessorIsGoneIsDropped) {
  InitializePlugin();
  // Releases the only owning pointer, after which the plugin's weak one leads nowhere.
  processor.reset();
  plugin.LoadStore({"crystals_1"});  // nothing to call, nothing thrown
  // Attach, init and load: the load still went to the helper, and only its answer was dropped.
  EXPECT_THAT(helper->Calls(), SizeIs(3));
}

TEST(PaymentsPluginTest, TheAccountHashIsTheSha1OfTheSocialIdInLowerCaseHex) {
  EXPECT_EQ(AccountHash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // An empty id is hashed like any other text and not refused.
  EXPECT_EQ(AccountHash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(PaymentsPluginTest, TheDevelopmentHostsPluginCanSellAndTheNullOneCannot) {
  // On the development host the factory returns the editor's plugin, which reports that it can
  // sell and is not busy, and has no receipt.
  const auto plugin = PaymentsPlugin::Create();
  EXPECT_NE(std::dynamic_pointer_cast<EditorPaymentPlugin>(plugin), nullptr);
  EXPECT_TRUE(plugin->CanMakePurchases());
  EXPECT_FALSE(plugin->LastOperationInProgress());
  EXPECT_EQ(plugin->GetReceipt(), std::nullopt);
  NullPaymentsPlugin none;
  EXPECT_FALSE(none.CanMakePurchases());
  EXPECT_EQ(ToString(EPaymentErrorCode::InAppValidationFailed), "InAppValidationFailed");
  // A value without a name is written as its number.
  EXPECT_EQ(ToString(static_cast<EPaymentErrorCode>(-7)), "-7");
}

}  // namespace
}  // namespace plugins
