/*
 * Drives a payment service through a recording plugin, an event queue, a hand-moved timer and
 * captured logs, all held by the fixture. A test calls the service or plays the store's answer
 * through the callback interface, drains the queue so that the answer takes effect, then reads the
 * plugin's call list, notices and reports. The busy flag links most of the cases: loads, purchases
 * and consumes set it, and an answer has to clear it before the next operation can reach the
 * store. Order matters throughout, since a check made before the drain sees the state before the
 * answer.
 */
#include "game/models/payments/payment_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/error_text.h"
#include "support/payments_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Amount and currency are the same for each price, so a price the store has not answered for reads
// "1.99 USD" and can be told apart from a store text such as "1,99 €".
std::shared_ptr<ClientPrice> ServicePrice(int32_t id, std::string sku) {
  auto price = std::make_shared<ClientPrice>();
  price->Id = id;
  price->IapProductSku = std::move(sku);
  price->Amount = 1.99;
  price->Currency = "USD";
  return price;
}

// The sku is what ties a store product to a billing price; the price is the store's ready-made
// text, kept as it is.
plugins::Product ServiceProduct(std::string sku, std::string price, std::string currency) {
  plugins::Product product;
  product.Sku = std::move(sku);
  product.Price = std::move(price);
  product.PriceCurrencyCode = std::move(currency);
  return product;
}

// The message lands in the report right after the code's name with no separator: "gone" gives
// "InAppConsumeFailedgone", and the default empty message leaves the name alone.
plugins::PaymentError ServiceError(plugins::EPaymentErrorCode code, std::string message = "") {
  return {code, std::move(message), nullptr};
}

// SignIn normally leaves the service busy with a store load, so a test that needs a free store
// must answer that load first. The exceptions here are a device without a store and a plugin that
// already has an operation in progress.
class PaymentServiceTest : public test::PaymentsFixture {
 protected:
  // Billing data with three prices, handed over and applied on the main thread.
  void SignIn() {
    auto data = std::make_shared<ClientBillingData>();
    data->Prices = std::vector<std::shared_ptr<ClientPrice>>{
        ServicePrice(1, "crystals_1"), ServicePrice(2, "crystals_2"), ServicePrice(3, "offer_3")};
    service->SetBillingData(data);
    events->Drain();
  }
  // The service seen as the plugin sees it: a call on it is the store's answer, and it takes
  // effect at the next drain.
  plugins::IPaymentEventsProcessor& Store() { return *service; }
};

// The store load is retried on a timer: without the timer factory the service does not start.
TEST_F(PaymentServiceTest, WithoutTheTimerFactoryTheServiceDoesNotStart) {
  core::test::ScopedService<core::ITimerFactory> none{nullptr};
  // A second service is needed because the fixture's own is already initialized, as the leading
  // "Initialize" in its plugin's calls shows.
  auto alone = PaymentService::Create(PaymentService::PluginFactory([this] { return plugin; }));
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { alone->Initialize(); }),
            "Couldn't find ITimerFactory service.");
}

TEST_F(PaymentServiceTest, TheStoreLoadKeepsThePricesTheStoreSellsWithTheirNativePrices) {
  SignIn();
  // The exact list also fixes the order: the plugin is initialized before the load, and the skus
  // go out in the order of the billing prices.
  EXPECT_THAT(plugin->Calls(),
              ElementsAre("Initialize", "LoadStore(crystals_1;crystals_2;offer_3)"));
  EXPECT_TRUE(service->IsBusy());
  EXPECT_FALSE(service->CanMakePurchases());

  // The answer leaves out crystals_2 and names offer_3 first, so the checks pass only if products
  // are matched by sku and not by position: id 3 must get "2,99 €" and id 1 "1,99 €".
  Store().OnStoreProductsLoadSuccess(std::vector<plugins::Product>{
      ServiceProduct("offer_3", "2,99 €", "EUR"), ServiceProduct("crystals_1", "1,99 €", "EUR")});
  events->Drain();

  EXPECT_FALSE(service->IsBusy());
  ASSERT_THAT(service->Prices(), SizeIs(2));
  EXPECT_EQ(service->Price(1)->PriceString(), "1,99 €");
  EXPECT_EQ(service->Price(1)->PriceCurrencyCode, "EUR");
  EXPECT_EQ(service->Price(3)->NativePrice, "2,99 €");
  // Billing priced crystals_2 but the store does not sell it, so it is dropped, and three prices
  // become two.
  EXPECT_FALSE(service->Price(2).has_value());
  EXPECT_TRUE(service->IsLoaded());
}

TEST_F(PaymentServiceTest, ADeviceWithoutAStoreHoldsThePricesWithoutLoading) {
  // Set before SignIn, because the arrival of the billing data is what starts a load.
  device->facts.deviceType = plugins::DeviceType::None;
  SignIn();
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_FALSE(service->IsBusy());
  ASSERT_TRUE(service->Price(2).has_value());
  // With no store answer there is no native price, so the text is built from the billing amount
  // and currency.
  EXPECT_EQ(service->Price(2)->PriceString(), "1.99 USD");
}

TEST_F(PaymentServiceTest, NoBillingDataOrABusyStoreLoadsNothing) {
  service->SetBillingData(nullptr);
  events->Drain();
  EXPECT_FALSE(service->IsLoaded());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Billing not available in current time."));

  // This is the plugin's own flag, not the service's. The service gives up the load with an error,
  // and the single "Initialize" below covers the null data above as well.
  plugin->lastOperationInProgress = true;
  SignIn();
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_FALSE(service->IsLoaded());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Can not load store - last operation in progress"));
}

TEST_F(PaymentServiceTest, StoreAnswersFromAWorkerRunOnlyOnTheMainThread) {
  SignIn();
  std::thread worker([this] {
    Store().OnStoreProductsLoadSuccess(
        std::vector<plugins::Product>{ServiceProduct("crystals_1", "1,99 €", "EUR")});
  });
  // Joining first means the callback has fully returned, so a flag that is still busy shows the
  // answer was queued and not merely late.
  worker.join();
  EXPECT_TRUE(service->IsBusy());
  EXPECT_THAT(events->PendingTags(), ElementsAre("PaymentService.OnStoreProductsLoadSuccess"));
  events->Drain();
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(service->Prices(), SizeIs(1));
}

TEST_F(PaymentServiceTest, ClosingMatchesOrderIdsIgnoringCaseAndClosesEachPurchaseOnce) {
  // Two spellings of one order plus an order nobody bought: GPA.1 matches twice, GPA.9 matches
  // nothing, and GPA.2 has no transaction and must come back as the rest.
  SetTransactions({"gpa.1", "GPA.1", "GPA.9"});
  const auto rest = service->TryClosePurchases(
      {StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2"), StorePurchase("GPA.1")},
      Transactions());
  events->Drain();

  ASSERT_THAT(rest, SizeIs(1));
  EXPECT_EQ(rest[0].OrderId, "GPA.2");
  // One consume, one pair of deposit events and one notice for the order id.
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_1)"));
  EXPECT_THAT(advertisement->Events(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_THAT(Notices(), ElementsAre("successful"));
}

TEST_F(PaymentServiceTest, ClosingWithoutTransactionsOrPurchasesChangesNothing) {
  EXPECT_THAT(service->TryClosePurchases({StorePurchase("GPA.1")}, {}), SizeIs(1));
  SetTransactions({"GPA.1"});
  EXPECT_THAT(service->TryClosePurchases({}, Transactions()), IsEmpty());
  // SetTransactions replaces the earlier list. If GPA.1 were still in it, the purchase below would
  // be closed and the result would be empty.
  SetTransactions({"GPA.5"});
  EXPECT_THAT(service->TryClosePurchases({StorePurchase("GPA.1")}, Transactions()), SizeIs(1));
  events->Drain();
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(PaymentServiceTest, TheWaitingListHoldsOneEntryPerOrderIdUntilItsTransaction) {
  service->AddWaitingPurchases({StorePurchase("GPA.1"), StorePurchase("gpa.1")});
  // Repeats are dropped within one call and across calls, ignoring case: four entries come down to
  // GPA.1 and GPA.2, and the first spelling is the one kept.
  service->AddWaitingPurchases({StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(2));

  SetTransactions({"GPA.2"});
  service->TryCloseWaitingPurchases(Transactions());
  events->Drain();
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_EQ(service->WaitingPurchases()[0].OrderId, "GPA.1");
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_2)"));
  EXPECT_THAT(Notices(), ElementsAre("successful"));

  // A later transaction of the closed order closes nothing more.
  service->TryCloseWaitingPurchases(Transactions());
  events->Drain();
  EXPECT_THAT(plugin->Calls(), SizeIs(2));
}

TEST_F(PaymentServiceTest, ConsumesRunOneAtATimeAndTheLastAnswerClearsTheBusyFlag) {
  service->Consume(StorePurchase("GPA.1"));
  service->Consume(StorePurchase("GPA.2", "crystals_2"));
  // The first consume goes out at once, without a drain; the second waits in the queue because the
  // store is taken.
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_1)"));
  EXPECT_TRUE(service->IsBusy());

  // The answer to the first consume is what sends the second. Only the answer that finds the queue
  // empty may free the store.
  Store().OnConsumeSuccess();
  events->Drain();
  EXPECT_THAT(plugin->Calls(),
              ElementsAre("Initialize", "ConsumeItem(crystals_1)", "ConsumeItem(crystals_2)"));
  Store().OnConsumeSuccess();
  events->Drain();
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(plugin->Calls(), SizeIs(3));
}

TEST_F(PaymentServiceTest, AConsumeDuringAStoreOperationWaitsForItsEnd) {
  SignIn();  // the load keeps the store busy
  service->Consume(StorePurchase("GPA.1"));
  events->Drain();
  EXPECT_THAT(plugin->Calls(),
              ElementsAre("Initialize", "LoadStore(crystals_1;crystals_2;offer_3)"));

  // A load has two answers, products and purchases. Both are given here without a list, and the
  // consume held since the load began then goes out.
  Store().OnStoreProductsLoadSuccess(std::nullopt);
  Store().OnStorePurchasesLoadSuccess(std::nullopt);
  events->Drain();
  EXPECT_THAT(plugin->Calls().back(), "ConsumeItem(crystals_1)");
}

TEST_F(PaymentServiceTest, AFailedConsumeIsReportedAndTheQueueGoesOn) {
  service->Consume(StorePurchase("GPA.1"));
  service->Consume(StorePurchase("GPA.2", "crystals_2"));
  // One drain must both report the failure and send the next consume, otherwise GPA.2 would be
  // stuck behind a failed order.
  Store().OnConsumeFailed(ServiceError(plugins::EPaymentErrorCode::InAppConsumeFailed, "gone"));
  events->Drain();
  EXPECT_THAT(NewReports(), ElementsAre("Billing:Payment -1007 InAppConsumeFailedgone"));
  EXPECT_THAT(plugin->Calls().back(), "ConsumeItem(crystals_2)");
  Store().OnConsumeSuccess();
  events->Drain();
  EXPECT_FALSE(service->IsBusy());
}

// One store purchase may be asked for twice (a Duplicate result, then its transaction): the
// store consumes it once. A consume that failed or threw is asked for again when it comes back.
TEST_F(PaymentServiceTest, AnOrderIsConsumedOnceUnlessItsConsumeFailed) {
  const auto consumes = [this] {
    size_t count = 0;
    // Searching from position 0 only matches a call that starts with the prefix, and each match
    // adds one, so "Initialize" is not counted.
    for (const auto& call : plugin->Calls()) count += call.rfind("ConsumeItem(", 0) == 0;
    return count;
  };
  service->Consume(StorePurchase("GPA.1"));
  service->Consume(StorePurchase("gpa.1"));  // queued behind the first
  events->Drain();
  EXPECT_EQ(consumes(), 1u);
  // The queued "gpa.1" comes up now and must be dropped rather than sent, since its order has just
  // been consumed. The count is checked after one further request for the same order.
  Store().OnConsumeSuccess();
  events->Drain();
  service->Consume(StorePurchase("GPA.1"));  // consumed in this run
  events->Drain();
  EXPECT_EQ(consumes(), 1u);
  EXPECT_FALSE(service->IsBusy());

  service->Consume(StorePurchase("GPA.2", "crystals_2"));
  events->Drain();
  Store().OnConsumeFailed(ServiceError(plugins::EPaymentErrorCode::InAppConsumeFailed, "busy"));
  events->Drain();
  // The failure made the service forget GPA.2, so asking again reaches the store: one consume for
  // GPA.1 and two for GPA.2 make three.
  service->Consume(StorePurchase("GPA.2", "crystals_2"));
  events->Drain();
  EXPECT_EQ(consumes(), 3u);
  EXPECT_EQ(plugin->Calls().back(), "ConsumeItem(crystals_2)");
  Store().OnConsumeSuccess();
  events->Drain();
  EXPECT_FALSE(service->IsBusy());
}

TEST_F(PaymentServiceTest, AConsumeCallThatThrowsIsLoggedNotReportedAndFreesTheStore) {
  // A call that throws brings no store answer, so the service has to clear the busy flag itself.
  plugin->throwOnConsume = true;
  service->Consume(StorePurchase("GPA.1"));
  events->Drain();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Failed to consume item"));
  EXPECT_THAT(NewReports(), IsEmpty());
  EXPECT_FALSE(service->IsBusy());
}

TEST_F(PaymentServiceTest, StoreLoadFailuresAreReportedTwiceThenRetriedLaterThenReportedAgain) {
  SignIn();
  const auto fail = [this] {
    Store().OnStoreLoadFailed(
        ServiceError(plugins::EPaymentErrorCode::InAppInventoryLoadFailed, "offline"));
    events->Drain();
  };
  fail();
  EXPECT_FALSE(service->IsBusy());
  fail();
  // NewReports hands over only what came since its last call, so the checks in the loop below
  // start from an empty list.
  EXPECT_THAT(NewReports(), ElementsAre("Billing:Payment -1006 InAppInventoryLoadFailedoffline",
                                        "Billing:Payment -1006 InAppInventoryLoadFailedoffline"));
  EXPECT_EQ(PaymentService::RetriesToLoadStoreLimit, 1);

  // The number in the log counts all failures so far, and two came before the loop, so it starts
  // at 3. Failures 3 to 5 are logged and retried, and the sixth is reported again.
  for (int retry = 3; retry <= 5; ++retry) {
    const size_t loads = plugin->Calls().size();
    fail();
    EXPECT_THAT(NewReports(), IsEmpty());
    EXPECT_FALSE(service->IsBusy());
    EXPECT_TRUE(
        logs.Contains(logging::LoggingLevel::Warn, "Retry #" + std::to_string(retry) + "."));
    // The retry is due after 30 seconds. Draining at 29 proves that no load is waiting in the
    // queue either, and one more second must bring exactly one.
    timers.Advance(std::chrono::seconds(29));
    events->Drain();
    EXPECT_EQ(plugin->Calls().size(), loads);
    timers.Advance(std::chrono::seconds(1));
    events->Drain();
    EXPECT_EQ(plugin->Calls().size(), loads + 1);
    EXPECT_EQ(plugin->Calls().back(), "LoadStore(crystals_1;crystals_2;offer_3)");
  }
  fail();
  EXPECT_THAT(NewReports(), SizeIs(1));
  EXPECT_FALSE(service->IsBusy());
}

TEST_F(PaymentServiceTest, StoreFailuresClearTheBusyFlagAndAreReportedWithTheirCodes) {
  struct Case {
    // A pointer to member lets one table drive three different callbacks that share a signature.
    void (plugins::IPaymentEventsProcessor::*callback)(const plugins::PaymentError&);
    plugins::EPaymentErrorCode code;
    std::string report;
  };
  const std::vector<Case> cases = {
      {&plugins::IPaymentEventsProcessor::OnInitFailed, plugins::EPaymentErrorCode::InAppInitFailed,
       "Billing:Payment -1004 InAppInitFailedm"},
      {&plugins::IPaymentEventsProcessor::OnPurchaseFailed,
       plugins::EPaymentErrorCode::InAppUserCanceled, "Billing:Payment -1001 InAppUserCanceledm"},
      {&plugins::IPaymentEventsProcessor::OnErrorOccurred,
       plugins::EPaymentErrorCode::InAppPurchaseError, "Billing:Payment -1000 InAppPurchaseErrorm"},
  };
  for (const auto& c : cases) {
    // No operation is running here, so the flag is raised by hand; without this the check for a
    // cleared flag would pass on its own.
    service->SetIsBusy(true);
    (Store().*c.callback)(ServiceError(c.code, "m"));
    events->Drain();
    EXPECT_FALSE(service->IsBusy()) << c.report;
    EXPECT_THAT(NewReports(), ElementsAre(c.report));
  }
}

TEST_F(PaymentServiceTest, AnAlreadyOwnedFailureLogsEveryPendingPurchaseBeforeTheReport) {
  SignIn();
  Store().OnStoreProductsLoadSuccess(std::nullopt);
  // Pending purchases go to the billing server; what matters here is the list.
  Store().OnStorePurchasesLoadSuccess(
      std::vector<plugins::Purchase>{StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  events->Drain();
  // Discards the reports made while the load was answered, so the last check sees only the
  // purchase failure.
  NewReports();
  Store().OnPurchaseFailed(ServiceError(plugins::EPaymentErrorCode::InAppItemAlreadyOwned));
  events->Drain();
  // The expected text stops inside the payload, so only its beginning is fixed.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "[UP]. product = [crystals_1]. DevPayload = [{\"t\":\"tx-GPA.1\""));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "[UP]. product = [crystals_2]."));
  EXPECT_THAT(NewReports(), ElementsAre("Billing:Payment -1002 InAppItemAlreadyOwned"));
}

TEST_F(PaymentServiceTest, APurchaseWhileTheStoreIsBusyIsRefusedWithTheBusyNotice) {
  service->PerformPurchase("crystals_1", "payload", "hash");
  EXPECT_TRUE(service->IsBusy());
  // The first purchase is still unanswered, so this one must end in a notice and never reach the
  // plugin.
  service->PerformPurchase("crystals_2", "payload", "hash");
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "PurchaseItem(crystals_1|payload|hash)"));
  EXPECT_THAT(Notices(), ElementsAre("busy"));

  // The failure below clears the busy flag, which leaves the plugin's own refusal as the reason
  // purchases stay off; the log line shows both values.
  plugin->canMakePurchases = false;
  Store().OnPurchaseFailed(ServiceError(plugins::EPaymentErrorCode::InAppUserCanceled));
  events->Drain();
  EXPECT_FALSE(service->CanMakePurchases());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "CanMakePurchases() = [False]; IsBusy = [False] "));
}

TEST_F(PaymentServiceTest, APurchaseSuccessWithoutAReadablePurchaseLoadsTheStoreAgain) {
  SignIn();
  Store().OnStoreProductsLoadSuccess(
      std::vector<plugins::Product>{ServiceProduct("crystals_1", "1,99 €", "EUR")});
  Store().OnStorePurchasesLoadSuccess(std::nullopt);
  events->Drain();
  service->PerformPurchase("crystals_1", "payload", "hash");
  Store().OnPurchasesSuccess(std::nullopt);
  events->Drain();
  // Only crystals_1 is asked for, because the first answer had already cut the price list down to
  // what the store sells.
  EXPECT_EQ(plugin->Calls().back(), "LoadStore(crystals_1)");
}

TEST_F(PaymentServiceTest, CloseAllConsumesTheFirstPendingPurchase) {
  SignIn();
  Store().OnStoreProductsLoadSuccess(std::nullopt);
  Store().OnStorePurchasesLoadSuccess(
      std::vector<plugins::Purchase>{StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  events->Drain();
  service->CloseAllTransactionWithoutProcessing();
  events->Drain();
  // GPA.1 stands first in the list. Its consume gets no answer in this test, so it is still the
  // last call.
  EXPECT_EQ(plugin->Calls().back(), "ConsumeItem(crystals_1)");
}

}  // namespace
}  // namespace game
