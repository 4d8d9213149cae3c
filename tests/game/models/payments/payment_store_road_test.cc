// The purchase road over the real store bridge: the payment service, the Android plugin and its
// receiver over the scripted store, with the billing server's answers given by the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/guid.h"
#include "core/app/services.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"
#include "json/json_main.h"
#include "support/engine/engine_fixture.h"
#include "support/payments_fixture.h"
#include "support/scripted_purchase_helper.h"
#include "support/store_road_host.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using RoadGoogleNetwork = test::BillingFakeCmd<GoogleRequestDto, ProcessPaymentResponseDto>;

// The store sells the one pack the fixture's sign-in prices.
struct StoreRoadHost : test_support::StoreRoadHost {
  // The sku must equal the one SignIn prices, or the load would drop the price. The amount is in
  // millionths of the currency unit: 1990000 stands for 1.99.
  StoreRoadHost()
      : test_support::StoreRoadHost({.sku = "crystals_1",
                                     .formattedPrice = "$1.99",
                                     .priceAmount = "1990000",
                                     .priceCurrencyCode = "USD"}) {}
};

// The order of the bases matters: the store host is built before the payments fixture, whose
// constructor receives a factory that calls the host's MakePlugin, and it is destroyed after it.
class PaymentStoreRoadTest : protected StoreRoadHost, public test::PaymentsFixture {
 protected:
  PaymentStoreRoadTest() : PaymentsFixture([this] { return MakePlugin(); }) {}

  // Each round runs a host frame and then drains the events. Several rounds are needed because a
  // drained event can start store work whose answer only comes with a later frame.
  void Frames() {
    for (int i = 0; i < 3; ++i) {
      host->RunFrame(1.0f / 30);
      events->Drain();
    }
  }
  // Takes the service as a parameter so that a restarted one can be signed in over the same store.
  void SignIn(PaymentService& payments) {
    auto data = std::make_shared<ClientBillingData>();
    auto price = std::make_shared<ClientPrice>();
    price->Id = 4;
    price->IapProductSku = "crystals_1";
    price->Amount = 1.99;
    price->Currency = "USD";
    data->Prices = std::vector<std::shared_ptr<ClientPrice>>{price};
    payments.SetBillingData(data);
    Frames();
  }
  // Buys the pack through the start call; answers the purchase's order id.
  std::string Buy() {
    auto price = service->Price(4);
    EXPECT_TRUE(price.has_value());
    // The start request must exist before it can be answered, so the command runs first and the
    // reply goes to the latest request of that type. The frames after it carry the purchase
    // through the store.
    auto cmd = std::make_shared<StartPaymentCmd>(
        *price, ClientCustomData::DefaultPayment(PurchaseReason{}, std::nullopt));
    cmd->Execute();
    StartPaymentResponseDto reply;
    // This id ends up as "t" in the purchase's developer payload, which the first test checks.
    reply.BillingTransactionId = base::Guid::TryParse("0f8fad5b-d9cb-469f-a165-70867728950e");
    Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
        *Billing<StartPaymentRequestDto, StartPaymentResponseDto>().back(), reply);
    Frames();
    const auto owned = store->Owned();
    EXPECT_THAT(owned, SizeIs(1));
    // A failed EXPECT does not stop the function, so an empty list must not be indexed.
    return owned.empty() ? std::string() : owned[0].orderId;
  }
  // Answers the latest process request with one row for the order. The default result puts the
  // purchase on the waiting list, while Duplicate gets it consumed without a transaction.
  void Accept(const std::string& orderId, int32_t result = 1) {
    ProcessPaymentResponseDto reply;
    reply.Results = std::vector<PurchaseInfo>{{orderId, static_cast<PurchaseResult>(result)}};
    Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
        *Billing<GoogleRequestDto, ProcessPaymentResponseDto>().back(), reply);
    Frames();
  }
};

TEST_F(PaymentStoreRoadTest, OnePurchaseIsConsumedOnceItsTransactionArrives) {
  SignIn(*service);
  ASSERT_TRUE(service->Price(4).has_value());
  // The text is the amount with the currency code, not the store's formatted "$1.99".
  EXPECT_EQ(service->Price(4)->PriceString(), "1.99 USD");
  EXPECT_FALSE(service->IsBusy());

  const std::string orderId = Buy();
  auto process = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  ASSERT_THAT(process, SizeIs(1));
  const auto& sent = process[0]->input->Value.Purchases;
  ASSERT_TRUE(sent && sent->size() == 1);
  EXPECT_EQ(sent->at(0).OrderId, orderId);
  // Signing the sent data again must give the sent signature, so a change to the data on its way
  // through the bridge would show here.
  EXPECT_EQ(sent->at(0).PurchaseDataSignature,
            test_support::ScriptedStore::Sign(sent->at(0).PurchaseData.value_or("")));
  EXPECT_EQ(store->Owned()[0].developerPayload,
            R"({"t":"0f8fad5b-d9cb-469f-a165-70867728950e","i":"social-7"})");

  Accept(orderId);
  // Acceptance alone only makes the purchase wait; the store must not consume it before the
  // transaction arrives.
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());

  SetTransactions({orderId});
  service->TryCloseWaitingPurchases(Transactions());
  Frames();
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(advertisement->Events(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(NewReports(), IsEmpty());
}

TEST_F(PaymentStoreRoadTest, ARestartBetweenAcceptanceAndTheTransactionClosesThePurchaseAtLoad) {
  SignIn(*service);
  const std::string orderId = Buy();
  Accept(orderId);
  ASSERT_THAT(store->Owned(), SizeIs(1));

  // The client starts anew over the same store; the game server has credited the purchase.
  SetTransactions({orderId});
  auto restarted = PaymentService::Create([this] { return MakePlugin(); });
  core::test::ScopedService<PaymentService> slot{restarted};
  restarted->Initialize().Wait();
  SignIn(*restarted);

  // One request came from Buy and one from the restarted service's load. The second is never
  // answered, so the transaction alone closed the purchase.
  EXPECT_THAT((Billing<GoogleRequestDto, ProcessPaymentResponseDto>()), SizeIs(2));
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_FALSE(restarted->IsBusy());
  restarted->Uninitialize().Wait();
}

TEST_F(PaymentStoreRoadTest, ALostProcessReplyLeavesThePurchaseOwnedForTheNextLoad) {
  SignIn(*service);
  const std::string orderId = Buy();
  Drop(*Billing<GoogleRequestDto, ProcessPaymentResponseDto>().back());
  Frames();
  EXPECT_THAT(NewReports(), SizeIs(1));
  EXPECT_THAT(store->Owned(), SizeIs(1));
  // Only an accepted purchase joins the waiting list, so after a lost reply the store's ownership
  // is the one record left to recover from.
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());

  // The next load sends it again; the billing server had handled it and answers Duplicate.
  auto restarted = PaymentService::Create([this] { return MakePlugin(); });
  core::test::ScopedService<PaymentService> slot{restarted};
  restarted->Initialize().Wait();
  SignIn(*restarted);
  Accept(orderId, static_cast<int32_t>(PurchaseResult::Duplicate));
  EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 4"));
  EXPECT_THAT(store->Owned(), IsEmpty());
  // The duplicate is consumed but brings no success notice to the player.
  EXPECT_THAT(Notices(), IsEmpty());
  restarted->Uninitialize().Wait();
}

TEST_F(PaymentStoreRoadTest, AStoreAnswerFromAWorkerThreadReachesTheServiceOnTheMainThread) {
  // Scripted before SignIn, which is what sends the load.
  helper->Script("LoadStore", {.answer = test_support::ScriptedAnswer::FromWorker});
  SignIn(*service);
  // The frames inside SignIn may end before the worker has answered. Joining makes sure the answer
  // was handed over, and the frames after it apply it.
  helper->JoinWorkers();
  Frames();
  EXPECT_FALSE(service->IsBusy());
  EXPECT_TRUE(service->IsLoaded());
}

TEST_F(PaymentStoreRoadTest, AnUnreadableLoadAnswerStillClearsTheBusyFlag) {
  helper->Script("LoadStore", {.answer = test_support::ScriptedAnswer::Unreadable});
  SignIn(*service);
  // Without a cleared flag, one bad answer would block later purchases and consumes.
  EXPECT_FALSE(service->IsBusy());
}

}  // namespace
}  // namespace game
