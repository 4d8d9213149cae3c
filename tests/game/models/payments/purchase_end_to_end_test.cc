// One crystal pack bought end to end: the payment service, the Android bridge and the scripted
// store on the client's side; the stand-in's billing server judging the purchase and its game
// server crediting it. A restart is a new payment service and plugin over the same store and
// world; the client's transactions are the game server's as its next full update carries them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "support/purchase_end_to_end_fixture.h"
#include "support/recording_user_id_services.h"
#include "support/scoped_service.h"
#include "support/scripted_purchase_helper.h"
#include "support/secret_scan.h"

namespace game {
namespace {

using test::kEndToEndPackCrystals;
using test::PurchaseEndToEndTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST_F(PurchaseEndToEndTest, APurchaseIsConfirmedByTheBillingServerAndCreditedOnce) {
  SignIn(*service);
  const double before = standIn.Crystals();
  Buy();
  ASSERT_THAT(store->Owned(), SizeIs(1));
  const std::string orderId = store->Owned()[0].orderId;

  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  EXPECT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);

  FullUpdate();
  service->TryCloseWaitingPurchases(Transactions());
  Frames();
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(standIn.CreditedOrders(), ElementsAre(orderId));
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(DepositEvents(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(NewReports(), IsEmpty());

  // Neither the store's signing key nor the purchase's signature or token reached the log.
  test_support::SecretScan scan;
  scan.Add(test_support::ScriptedStore::SigningKey());
  for (const auto& purchase : store->Consumed()) {
    scan.Add(purchase.signature);
    scan.Add("token-" + purchase.orderId);
  }
  EXPECT_THAT(scan.Secrets(), SizeIs(3));
  EXPECT_EQ(scan.LeaksIn(logs), std::vector<std::string>());
}

TEST_F(PurchaseEndToEndTest, ARestartBetweenAcceptanceAndTheTransactionCreditsOnce) {
  SignIn(*service);
  const double before = standIn.Crystals();
  Buy();
  Process();
  ASSERT_THAT(store->Owned(), SizeIs(1));

  // The client stops before its full update; the next one brings the transaction.
  FullUpdate();
  auto restarted = Restart();
  core::test::ScopedService<PaymentService> slot{restarted};
  SignIn(*restarted);
  // The load's purchase is closed by its transaction before the process call, which then
  // names no order for the billing server to judge.
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT((Billing<GoogleRequestDto, ProcessPaymentResponseDto>()), SizeIs(2));
  EXPECT_THAT(Process(), IsEmpty());
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(standIn.CreditedOrders(), SizeIs(1));
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);
  EXPECT_FALSE(restarted->IsBusy());
  restarted->Uninitialize().Wait();
}

TEST_F(PurchaseEndToEndTest, ADroppedReplyIsAnsweredDuplicateAtTheNextLoadAndCreditedOnce) {
  SignIn(*service);
  const double before = standIn.Crystals();
  Buy();
  // The billing server handled the call; its reply never reached the client.
  Process(/*dropReply=*/true);
  EXPECT_THAT(NewReports(), SizeIs(1));
  EXPECT_THAT(store->Owned(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);

  auto restarted = Restart();
  core::test::ScopedService<PaymentService> slot{restarted};
  SignIn(*restarted);
  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::Duplicate);
  EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 4"));
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(standIn.CreditedOrders(), SizeIs(1));
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);
  restarted->Uninitialize().Wait();
}

// A process call lost before the billing server saw it is reported once and leaves the purchase
// owned; the next start's load sends it again, and that call credits it.
TEST_F(PurchaseEndToEndTest, AProcessCallLostBeforeTheBillingServerIsSentAgainAtTheNextLoad) {
  SignIn(*service);
  const double before = standIn.Crystals();
  Buy();
  LoseProcessCall();
  EXPECT_THAT(NewReports(), SizeIs(1));
  EXPECT_THAT(store->Owned(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_THAT(standIn.CreditedOrders(), IsEmpty());

  auto restarted = Restart();
  core::test::ScopedService<PaymentService> slot{restarted};
  SignIn(*restarted);
  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  FullUpdate();
  restarted->TryCloseWaitingPurchases(Transactions());
  Frames();
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(standIn.CreditedOrders(), SizeIs(1));
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);
  EXPECT_THAT(NewReports(), IsEmpty());
  restarted->Uninitialize().Wait();
}

// A store purchase the billing server rejects is reported and never credited.
TEST_F(PurchaseEndToEndTest, ARejectedPurchaseIsReportedAndNeverCredited) {
  struct Case {
    const char* name;
    std::string payload;
    PurchaseResult result;
  };
  const std::string unissued = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const std::vector<Case> cases = {
      {"another player's", R"({"t":")" + unissued + R"(","i":"someone-else"})",
       PurchaseResult::InvalidPaymentData},
      {"an unissued transaction",
       R"({"t":")" + unissued + R"(","i":")" + standIn.SocialId() + R"("})",
       PurchaseResult::InvalidTransactionId},
  };
  const double before = standIn.Crystals();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& owned : store->Owned()) store->Consume(owned.productId);
    store->AddOwned("crystals_100", c.payload);
    auto restarted = Restart();
    core::test::ScopedService<PaymentService> slot{restarted};
    ExpectRefusedWith(*restarted, c.result);
    EXPECT_THAT(restarted->WaitingPurchases(), IsEmpty());
    EXPECT_THAT(Notices(), IsEmpty());
    restarted->Uninitialize().Wait();
  }
  EXPECT_THAT(standIn.CreditedOrders(), IsEmpty());
  EXPECT_EQ(standIn.Crystals(), before);
}

// A store purchase for this player's issued transaction that the billing server still refuses
// is reported, consumed as its result row says, and never credited.
TEST_F(PurchaseEndToEndTest, AForgedOrSwappedPurchaseIsConsumedAndNeverCredited) {
  struct Case {
    const char* name;
    // Turns the store's purchase of the issued transaction into the refused one.
    std::function<void(test_support::ScriptedStore&, const test_support::ScriptedOwnedPurchase&)>
        spoil;
    PurchaseResult result;
  };
  const std::vector<Case> cases = {
      {"a signature the store did not make",
       [](test_support::ScriptedStore& owned, const test_support::ScriptedOwnedPurchase& bought) {
         ASSERT_TRUE(owned.Forge(bought.orderId, "forged"));
       },
       PurchaseResult::InvalidSignature},
      {"another pack than its transaction's",
       [](test_support::ScriptedStore& owned, const test_support::ScriptedOwnedPurchase& bought) {
         ASSERT_TRUE(owned.Consume(bought.productId));
         owned.AddOwned("crystals_550", bought.developerPayload);
       },
       PurchaseResult::InvalidProduct},
  };
  SignIn(*service);
  const double before = standIn.Crystals();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Buy();
    ASSERT_THAT(store->Owned(), SizeIs(1));
    c.spoil(*store, store->Owned()[0]);
    const auto consumedBefore = store->Consumed().size();
    // The client stopped before its process call; the next start's load finds the purchase.
    auto restarted = Restart();
    core::test::ScopedService<PaymentService> slot{restarted};
    ExpectRefusedWith(*restarted, c.result);
    EXPECT_THAT(store->Owned(), IsEmpty());
    EXPECT_EQ(store->Consumed().size(), consumedBefore + 1);
    EXPECT_THAT(restarted->WaitingPurchases(), IsEmpty());
    EXPECT_FALSE(restarted->IsBusy());
    restarted->Uninitialize().Wait();
  }
  EXPECT_THAT(standIn.CreditedOrders(), IsEmpty());
  EXPECT_EQ(standIn.Crystals(), before);
}

// The store hands one purchase over twice: at its success and again at a later load before the
// transaction arrived. The billing server credits the first and answers the second Duplicate;
// the store gets one consume and the player one credit and one pair of deposit events.
TEST_F(PurchaseEndToEndTest, APurchaseTheStoreDeliversTwiceIsConsumedAndCreditedOnce) {
  SignIn(*service);
  const double before = standIn.Crystals();
  Buy();
  const auto first = Process();
  ASSERT_THAT(first, SizeIs(1));
  EXPECT_EQ(first[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));

  // The prices come again (a new sign-in): the store's load returns the owned purchase.
  SignIn(*service);
  const auto second = Process();
  ASSERT_THAT(second, SizeIs(1));
  EXPECT_EQ(second[0].PurchaseResult, PurchaseResult::Duplicate);
  EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 4"));

  FullUpdate();
  service->TryCloseWaitingPurchases(Transactions());
  Frames();
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_THAT(NewReports(), IsEmpty());
  EXPECT_THAT(standIn.CreditedOrders(), SizeIs(1));
  EXPECT_EQ(standIn.Crystals(), before + kEndToEndPackCrystals);
  EXPECT_FALSE(service->IsBusy());
}

}  // namespace
}  // namespace game
