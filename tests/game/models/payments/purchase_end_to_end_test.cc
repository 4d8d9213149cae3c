// One crystal pack bought end to end: the payment service, the Android bridge and the scripted
// store on the client's side; the stand-in's billing server judging the purchase and its game
// server crediting it. A restart is a new payment service and plugin over the same store and
// world; the client's transactions are the game server's as its next full update carries them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"
#include "json/json_main.h"
#include "support/engine/engine_fixture.h"
#include "support/game_settings_put.h"
#include "support/payments_fixture.h"
#include "support/scoped_service.h"
#include "support/scripted_purchase_helper.h"
#include "support/secret_scan.h"
#include "support/stand_in_billing.h"
#include "support/store_road_host.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using EndToEndStart = test::BillingFakeCmd<StartPaymentRequestDto, StartPaymentResponseDto>;
using EndToEndProcess = test::BillingFakeCmd<GoogleRequestDto, ProcessPaymentResponseDto>;

constexpr int32_t kEndToEndPriceId = 1;                 // "crystals_100"
constexpr double kEndToEndPackCrystals = 100.0 + 10.0;  // the pack's crystals and bonus

// The store and the stand-in, made before the fixture's payment service. The stand-in checks
// signatures with the scripted store's key, given to it as its world's setting.
struct EndToEndPurchaseHost : test_support::StoreRoadHost {
  EndToEndPurchaseHost()
      : test_support::StoreRoadHost({.sku = "crystals_100",
                                     .formattedPrice = "$0.99",
                                     .priceAmount = "990000",
                                     .priceCurrencyCode = "USD"}) {}

  test_support::StandInBilling standIn{test_support::ScriptedStore::SigningKey()};
};

class PurchaseEndToEndTest : protected EndToEndPurchaseHost, public test::PaymentsFixture {
 protected:
  PurchaseEndToEndTest() : PaymentsFixture([this] { return MakePlugin(); }) {
    // The client signed in as the stand-in's guest, with the app key its billing server takes.
    auto credentials = std::make_shared<AuthServerCredentials>();
    credentials->UserSocialId = standIn.SocialId();
    settings->Put(credentials);
    auto game = std::make_shared<GameSettings>(*settings->Get<GameSettings>());
    game->Common =
        GameCommonSettings{.IsDevServer = false, .AppKey = test_support::StandInBilling::AppKey()};
    test::PutGameSettings(*settings, game);
  }

  void Frames() {
    for (int i = 0; i < 3; ++i) {
      host->RunFrame(1.0f / 30);
      events->Drain();
    }
  }
  // The sign-in's billing data, as the stand-in sends it; then the store's load.
  void SignIn(PaymentService& payments) {
    auto data =
        json::FromJsonStr<ClientBillingData>(test_support::StandInBilling::BillingDataJson());
    ASSERT_TRUE(data.has_value());
    payments.SetBillingData(std::make_shared<ClientBillingData>(std::move(*data)));
    Frames();
  }
  // The client's transactions as the game server's next full update carries them.
  void FullUpdate() { SetTransactions(standIn.CreditedOrders()); }

  // The billing server's answer to a request, parsed as the client's reply record.
  template <class TIn, class TOut>
  std::optional<TOut> Judge(const test::BillingFakeCmd<TIn, TOut>& network,
                            const std::string& path) {
    const auto answer = standIn.Handle(path, json::ToJsonStr(network.input->Value));
    EXPECT_EQ(answer.status, 200) << answer.body;
    return json::FromJsonStr<TOut>(answer.body);
  }
  // The start call answered by the billing server; then the store's purchase.
  void Buy() {
    auto price = service->Price(kEndToEndPriceId);
    ASSERT_TRUE(price.has_value());
    auto cmd = std::make_shared<StartPaymentCmd>(
        *price, ClientCustomData::DefaultPayment(PurchaseReason{}, std::nullopt));
    cmd->Execute();
    auto starts = Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
    ASSERT_THAT(starts, SizeIs(1));
    Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
        *starts.back(), Judge<StartPaymentRequestDto, StartPaymentResponseDto>(
                            *starts.back(), "/billing/google/start"));
    Frames();
  }
  // The latest process call judged by the billing server; its reply delivered or dropped.
  std::vector<PurchaseInfo> Process(bool dropReply = false) {
    auto calls = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
    EXPECT_FALSE(calls.empty());
    if (calls.empty()) return {};
    auto judged = Judge<GoogleRequestDto, ProcessPaymentResponseDto>(*calls.back(),
                                                                     "/billing/google/process");
    if (dropReply) {
      Drop(*calls.back());
    } else {
      Reply<GoogleRequestDto, ProcessPaymentResponseDto>(*calls.back(), judged);
    }
    Frames();
    return judged && judged->Results ? *judged->Results : std::vector<PurchaseInfo>{};
  }
  std::shared_ptr<PaymentService> Restart() {
    auto restarted = PaymentService::Create([this] { return MakePlugin(); });
    restarted->Initialize().Wait();
    return restarted;
  }
};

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
    SignIn(*restarted);
    const auto results = Process();
    ASSERT_THAT(results, SizeIs(1));
    EXPECT_EQ(results[0].PurchaseResult, c.result);
    EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 " +
                                          std::to_string(static_cast<int32_t>(c.result))));
    EXPECT_THAT(restarted->WaitingPurchases(), IsEmpty());
    EXPECT_THAT(Notices(), IsEmpty());
    restarted->Uninitialize().Wait();
  }
  EXPECT_THAT(standIn.CreditedOrders(), IsEmpty());
  EXPECT_EQ(standIn.Crystals(), before);
}

}  // namespace
}  // namespace game
