// One crystal pack bought end to end over the loopback servers: the payment service, the Android
// bridge and the scripted store on the client's side; every billing call posted over HTTP to the
// loopback billing server, and the credit taken from the loopback game server's whole data,
// whose transactions merge closes the waiting purchase. The balance checked is the client's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/models/payments/payment_cmds.h"
#include "json/json_main.h"
#include "plugins/payments/payments_plugin.h"
#include "support/purchase_loopback_fixture.h"
#include "support/recording_user_id_services.h"
#include "support/scripted_purchase_helper.h"
#include "support/secret_scan.h"
#include "support/stand_in_billing.h"

namespace game {
namespace {

using test::PurchaseLoopbackTest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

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

// What each side of the road received: the billing server's start and process bodies, and the
// store's purchase call with the developer payload and the account hash, made on the main thread.
TEST_F(PurchaseLoopbackTest, EachSideOfTheRoadReceivesTheBodiesAndThePayloadOfThePurchase) {
  SignIn(*service);
  Buy();
  const auto starts = billing.Answers("/billing/google/start");
  ASSERT_THAT(starts, SizeIs(1));
  // Every key of the start call; the custom data (no bank tab, an empty reason) as JSON text.
  EXPECT_EQ(starts[0].request, R"({"pd":{"p":1,"a":0.99,"c":"USD","m":13},"gd":{"i":")" +
                                   guest.SocialId() + R"("},"ak":")" +
                                   test_support::StandInBilling::AppKey() +
                                   R"(","si":3,"cd":"{\"r\":{}}"})");
  const auto started = json::FromJsonStr<StartPaymentResponseDto>(starts[0].body);
  ASSERT_TRUE(started && started->BillingTransactionId);
  const std::string txId = started->BillingTransactionId->ToString();

  const std::string payload = R"({"t":")" + txId + R"(","i":")" + guest.SocialId() + R"("})";
  const std::string hash = plugins::AccountHash(guest.SocialId());
  EXPECT_EQ(hash.size(), 40U);
  const auto calls = helper->Calls();
  const auto threads = helper->CallThreads();
  ASSERT_EQ(calls.size(), threads.size());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "PurchaseItem(crystals_100|" + payload + "|" + hash + ")");
  EXPECT_EQ(threads.back(), std::this_thread::get_id());
  ASSERT_THAT(store->Owned(), SizeIs(1));
  const auto bought = store->Owned()[0];
  EXPECT_EQ(bought.developerPayload, payload);

  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  const auto processes = billing.Answers("/billing/google/process");
  ASSERT_THAT(processes, SizeIs(1));
  const std::string& processBody = processes[0].request;
  EXPECT_THAT(processBody,
              StartsWith(R"({"a":")" + std::string(test_support::ScriptedStore::kPackageName) +
                         R"(","us":")" + guest.SocialId() + R"(","ak":")" +
                         test_support::StandInBilling::AppKey() + R"(","p":[{"d":")"));
  const auto process = json::FromJsonStr<GoogleRequestDto>(processBody);
  ASSERT_TRUE(process && process->Purchases);
  ASSERT_THAT(*process->Purchases, SizeIs(1));
  const GooglePurchaseDto& sent = (*process->Purchases)[0];
  EXPECT_EQ(sent.PurchaseData, bought.originalJson);
  EXPECT_EQ(sent.PurchaseDataSignature, bought.signature);
  EXPECT_EQ(sent.OrderId, bought.orderId);
  EXPECT_EQ(sent.PriceAmount, test_support::StandInBilling::CrystalPack().priceAmount);
  EXPECT_EQ(sent.PriceCurrencyCode, test_support::StandInBilling::CrystalPack().priceCurrencyCode);
  EXPECT_THAT(bought.originalJson, HasSubstr(R"("developerPayload":)" + json::ToJsonStr(payload)));
}

// A purchase started while a held purchase keeps the store busy fails before any start call; a
// consume asked for meanwhile waits for the store's answer. At the end the flag is clear and no
// credited purchase is left owned.
TEST_F(PurchaseLoopbackTest, APurchaseAndAConsumeWhileTheStoreIsBusyLeaveNothingBehind) {
  SignIn(*service);
  const double before = ClientCrystals();
  Buy();
  Process();
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  const std::string firstOrder = store->Owned()[0].orderId;

  helper->Script("PurchaseItem", {.answer = test_support::ScriptedAnswer::Held});
  Buy();
  ASSERT_TRUE(service->IsBusy());
  ASSERT_TRUE(helper->AsyncInProgress());
  const size_t startCalls = billing.Answers("/billing/google/start").size();
  const size_t storeCalls = helper->Calls().size();

  // The second purchase is refused before its start call reaches the billing server.
  auto price = service->Price(1);
  ASSERT_TRUE(price.has_value());
  std::make_shared<StartPaymentCmd>(
      *price, ClientCustomData::DefaultPayment(PurchaseReason{}, std::nullopt))
      ->Execute();
  Frames();
  EXPECT_EQ(billing.Answers("/billing/google/start").size(), startCalls);
  EXPECT_THAT(NewReports(), ElementsAre(HasSubstr("PaymentService.CanMakePurchases = false")));

  // The first purchase's transaction arrives: its consume waits for the held purchase.
  FullUpdate();
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_EQ(helper->Calls().size(), storeCalls);
  EXPECT_THAT(store->Consumed(), IsEmpty());

  helper->Release();
  Frames();
  const auto results = Process();
  ASSERT_THAT(results, SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, PurchaseResult::SuccessSendToGs);
  FullUpdate();
  EXPECT_THAT(store->Owned(), IsEmpty());
  ASSERT_THAT(store->Consumed(), SizeIs(2));
  EXPECT_EQ(store->Consumed()[0].orderId, firstOrder);
  EXPECT_THAT(ClientOrders(), SizeIs(2));
  EXPECT_EQ(ClientCrystals(), before + 2 * kLoopbackPackCrystals);
  EXPECT_EQ(KeptCrystals(), before + 2 * kLoopbackPackCrystals);
  EXPECT_FALSE(service->IsBusy());
  EXPECT_FALSE(helper->AsyncInProgress());
  EXPECT_THAT(NewReports(), IsEmpty());
}

// The game server's data holds the order twice (once in other case): the purchase is consumed
// once and credited once.
TEST_F(PurchaseLoopbackTest, TwoTransactionsOfOneOrderIdConsumeAndCreditOnce) {
  SignIn(*service);
  const double before = ClientCrystals();
  Buy();
  Process();
  ASSERT_THAT(store->Owned(), SizeIs(1));
  const std::string orderId = store->Owned()[0].orderId;
  ASSERT_EQ(KeptCrystals(), before + kLoopbackPackCrystals);
  world.Change([&](local_server::World& w) {
    for (auto& account : w.Accounts) {
      if (account.Id != guest.Id || !account.Player) continue;
      auto& records = account.Player->Transactions.Transactions;
      ASSERT_TRUE(records.has_value());
      ASSERT_THAT(*records, SizeIs(1));
      auto twin = records->front();
      std::string lower = orderId;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      twin.ClientTransactionId = lower;
      records->push_back(twin);
    }
  });
  ASSERT_THAT(KeptOrders(), SizeIs(2));

  FullUpdate();
  FullUpdate();
  EXPECT_THAT(ClientOrders(), SizeIs(2));
  EXPECT_THAT(store->Owned(), IsEmpty());
  EXPECT_THAT(store->Consumed(), SizeIs(1));
  EXPECT_THAT(helper->Calls(), Contains("ConsumeItem(crystals_100)").Times(1));
  EXPECT_EQ(ClientCrystals(), before + kLoopbackPackCrystals);
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(DepositEvents(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_FALSE(service->IsBusy());
  EXPECT_THAT(NewReports(), IsEmpty());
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
