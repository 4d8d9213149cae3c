// One crystal pack bought end to end over the loopback servers: the payment service, the Android
// bridge and the scripted store on the client's side; every billing call posted over HTTP to the
// loopback billing server, and the credit taken from the loopback game server's whole data,
// whose transactions merge closes the waiting purchase. The balance checked is the client's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/purchase_loopback_fixture.h"
#include "support/recording_user_id_services.h"
#include "support/scripted_purchase_helper.h"
#include "support/secret_scan.h"

namespace game {
namespace {

using test::PurchaseLoopbackTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr double kLoopbackPackCrystals = 100.0 + 10.0;  // the pack's crystals and bonus

TEST_F(PurchaseLoopbackTest, APurchaseConfirmedByTheBillingServerIsCreditedToTheClientOnce) {
  SignIn(*service);
  const double before = ClientCrystals();
  ASSERT_EQ(KeptCrystals(), before);
  Buy();
  ASSERT_THAT(store->Owned(), SizeIs(1));
  const std::string orderId = store->Owned()[0].orderId;

  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  EXPECT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());
  // Nothing is granted on the client before the game server's data says so.
  EXPECT_EQ(ClientCrystals(), before);

  FullUpdate();
  EXPECT_THAT(ClientOrders(), ElementsAre(orderId));
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(DepositEvents(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(NewReports(), IsEmpty());

  // A later full update credits nothing more.
  FullUpdate();
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(DepositEvents(), SizeIs(2));
  EXPECT_THAT(KeptOrders(), ElementsAre(orderId));
  EXPECT_EQ(KeptCrystals(), before + kLoopbackPackCrystals);

  // No key, session, signature or purchase token of the road reached the client's log.
  test_support::SecretScan scan;
  world.Read([&scan](const local_server::World& w) { scan.Add(w); });
  for (const auto& purchase : store->Consumed()) {
    scan.Add(purchase.signature);
    scan.Add("token-" + purchase.orderId);
  }
  EXPECT_FALSE(scan.Secrets().empty());
  EXPECT_EQ(scan.LeaksIn(logs), std::vector<std::string>());
}

TEST_F(PurchaseLoopbackTest, ADroppedReplyIsADuplicateAtTheNextLoadAndCreditedOnce) {
  SignIn(*service);
  const double before = ClientCrystals();
  Buy();
  // The billing server handled the call; the connection closed before its reply.
  const auto judged = Process(/*dropReply=*/true);
  ASSERT_THAT(judged, SizeIs(1));
  EXPECT_EQ(judged[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  EXPECT_THAT(NewReports(), SizeIs(1));
  EXPECT_THAT(store->Owned(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), IsEmpty());
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());

  // A new sign-in's load, before the game server's data came, sends the purchase again.
  SignIn(*service);
  const auto again = Process();
  ASSERT_THAT(again, SizeIs(1));
  EXPECT_EQ(again[0].PurchaseResult, PurchaseResult::Duplicate);
  EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 4"));
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_EQ(ClientCrystals(), before);

  FullUpdate();
  FullUpdate();
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  EXPECT_THAT(ClientOrders(), SizeIs(1));
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(KeptOrders(), SizeIs(1));
  EXPECT_EQ(KeptCrystals(), before + kLoopbackPackCrystals);
  EXPECT_FALSE(service->IsBusy());
}

// A restart after the dropped reply signs in with the game server's data first: the credit is
// there, and the load's purchase is closed by its transaction, without a second judgement.
TEST_F(PurchaseLoopbackTest, ARestartAfterADroppedReplyClosesThePurchaseByItsTransaction) {
  SignIn(*service);
  const double before = ClientCrystals();
  Buy();
  Process(/*dropReply=*/true);
  EXPECT_THAT(NewReports(), SizeIs(1));
  const size_t judgements = billing.Answers("/billing/google/process").size();

  auto restarted = Restart();
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  SignIn(*restarted);
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(restarted->WaitingPurchases(), IsEmpty());
  EXPECT_EQ(billing.Answers("/billing/google/process").size(), judgements);
  FullUpdate();
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  EXPECT_THAT(KeptOrders(), SizeIs(1));
  EXPECT_THAT(NewReports(), IsEmpty());
  EXPECT_FALSE(restarted->IsBusy());
  restarted->Uninitialize().Wait();
}

TEST_F(PurchaseLoopbackTest, ARejectedPurchaseIsNeverCredited) {
  const std::string unissued = "0f8fad5b-d9cb-469f-a165-70867728950e";
  store->AddOwned("crystals_100", R"({"t":")" + unissued + R"(","i":"someone-else"})");
  const double before = ClientCrystals();
  auto restarted = Restart();
  SignIn(*restarted);
  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::InvalidPaymentData);
  EXPECT_THAT(
      NewReports(),
      ElementsAre("Billing:ProcessPayment -1009 " +
                  std::to_string(static_cast<int32_t>(PurchaseResult::InvalidPaymentData))));
  EXPECT_THAT(restarted->WaitingPurchases(), IsEmpty());
  FullUpdate();
  EXPECT_EQ(ClientCrystals(), before);
  EXPECT_THAT(ClientOrders(), IsEmpty());
  EXPECT_THAT(KeptOrders(), IsEmpty());
  EXPECT_THAT(Notices(), IsEmpty());
  restarted->Uninitialize().Wait();
}

}  // namespace
}  // namespace game
