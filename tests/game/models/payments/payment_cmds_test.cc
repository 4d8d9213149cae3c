/*
 * Follows a purchase through the payment commands: the start call to the billing server, the
 * hand-over to the store, the process call with the store's purchases, and the closing of each
 * purchase by its result. Network and store are fakes. Billing<Request, Reply>() lists the
 * captured calls of one record pair, and Reply or Drop completes one of them, so a test decides
 * when an answer arrives. Later effects are queued as events, so most tests drain them before
 * checking the plugin calls, reports, notices and waiting purchases. The last test stands apart
 * and checks the rule for billing addresses alone.
 */
#include "game/models/payments/payment_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/guid.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/game_server_url.h"
#include "game/models/payments/billing_logic_cmds.h"
#include "json/json_main.h"
#include "support/game_settings_put.h"
#include "support/payments_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using StartNetwork = test::BillingFakeCmd<StartPaymentRequestDto, StartPaymentResponseDto>;
using GoogleNetwork = test::BillingFakeCmd<GoogleRequestDto, ProcessPaymentResponseDto>;
using EditorNetwork = test::BillingFakeCmd<RequestDtoEditor, ProcessPaymentResponseDto>;

constexpr const char* kPaymentsTxId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The two currencies differ on purpose of the check: the start body must show "EUR", which proves
// that PriceCurrencyCode is sent and not Currency.
ClientPrice CmdsPrice() {
  ClientPrice price;
  price.Id = 4;
  price.IapProductSku = "crystals_1";
  price.Amount = 1.99;
  price.Currency = "USD";
  price.PriceCurrencyCode = "EUR";
  return price;
}

StartPaymentResponseDto StartReply() {
  StartPaymentResponseDto reply;
  reply.BillingTransactionId = base::Guid::TryParse(kPaymentsTxId);
  return reply;
}

// Takes plain numbers and casts them, so tests can also send results such as 15 or -1. Results is
// created even for an empty list, unlike in a default reply, where it is left as the record's
// default.
ProcessPaymentResponseDto ProcessReply(
    const std::vector<std::pair<std::string, int32_t>>& results) {
  ProcessPaymentResponseDto reply;
  reply.Results.emplace();
  for (auto& [orderId, result] : results) {
    reply.Results->push_back({orderId, static_cast<PurchaseResult>(result)});
  }
  return reply;
}

class PaymentCmdsTest : public test::PaymentsFixture {
 protected:
  // Runs the start wrapper and journals its callbacks.
  std::shared_ptr<StartPaymentCmd> StartPurchase() {
    // The wrapper picks its call by device type while it is being constructed, so a test has to
    // set the device facts before calling this.
    auto cmd = std::make_shared<StartPaymentCmd>(
        CmdsPrice(), ClientCustomData::DefaultPayment(PurchaseReason{}, BankTab{}));
    Journal(*cmd);
    cmd->Execute();
    return cmd;
  }
  std::shared_ptr<ProcessPaymentCmd> Process(std::vector<plugins::Purchase> purchases) {
    auto cmd = std::make_shared<ProcessPaymentCmd>(std::move(purchases), std::nullopt);
    Journal(*cmd);
    cmd->Execute();
    return cmd;
  }
  // A template because the start and process wrappers are different types. The callbacks capture
  // the fixture, and commands run in one test append to the same steps.
  template <class TCmd>
  void Journal(TCmd& cmd) {
    cmd.IfStarting([this] { steps.push_back("starting"); })
        .IfOk([this] { steps.push_back("ok"); })
        .IfError([this] { steps.push_back("error"); })
        .IfFinished([this] { steps.push_back("finished"); });
  }
  // Reads the newest start call, so one must have been captured first; back() on an empty list is
  // undefined.
  std::string StartBody() {
    return json::ToJsonStr(
        Billing<StartPaymentRequestDto, StartPaymentResponseDto>().back()->input->Value);
  }

  std::vector<std::string> steps;
};

TEST_F(PaymentCmdsTest, TheStartCallSendsThePriceAndHandsThePurchaseToTheStore) {
  StartPurchase();
  auto starts = Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
  ASSERT_THAT(starts, SizeIs(1));
  EXPECT_EQ(starts[0]->Tag(), "https://billing.test/google/start");
  EXPECT_EQ(StartBody(),
            R"({"pd":{"p":4,"a":1.99,"c":"EUR","m":13},"gd":{"i":"social-7"},"ak":"app-key",)"
            R"("si":3,"cd":"{\"t\":0,\"r\":{}}"})");

  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(*starts[0], StartReply());
  // The payload ties the store purchase to the billing transaction: "t" is the id from the start
  // reply and "i" the social id. The store gets that social id a second time as a 40-character
  // hash.
  const std::string payload = std::string(R"({"t":")") + kPaymentsTxId + R"(","i":"social-7"})";
  EXPECT_THAT(plugin->Calls(),
              ElementsAre("Initialize", "PurchaseItem(crystals_1|" + payload + "|" +
                                            plugins::AccountHash("social-7") + ")"));
  EXPECT_EQ(plugins::AccountHash("social-7").size(), 40U);
  // The command has finished, yet the service stays busy, because the store has not answered the
  // purchase it was just handed.
  EXPECT_TRUE(service->IsBusy());
  EXPECT_THAT(steps, ElementsAre("starting", "ok", "finished"));
}

TEST_F(PaymentCmdsTest, AStartReplyWithoutATransactionIdNeverCallsTheStore) {
  StartPurchase();
  // A reply that arrives and parses is still an error without its id: "ok" is never journaled, and
  // the plugin sees nothing beyond its initialisation.
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
      *Billing<StartPaymentRequestDto, StartPaymentResponseDto>()[0], StartPaymentResponseDto{});
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_THAT(steps, ElementsAre("starting", "error", "finished"));
  EXPECT_THAT(NewReports(),
              ElementsAre("Game:https://billing.test/google/start StartPaymentCmdBase - OnOk - "
                          "BillingTransactionId is <null>"));
}

TEST_F(PaymentCmdsTest, AStoreThatCannotSellFailsValidationWithoutARequest) {
  // Checked when the command runs and not when it is made, so "starting" is journaled before the
  // error, and the reason goes into a report instead of an exception to the caller.
  plugin->canMakePurchases = false;
  StartPurchase();
  EXPECT_THAT(steps, ElementsAre("starting", "error", "finished"));
  EXPECT_THAT(
      NewReports(),
      ElementsAre(HasSubstr("StartPaymentCmdBase - PaymentService.CanMakePurchases = false.")));
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
}

TEST_F(PaymentCmdsTest, DevicesWithoutTheirCallFailWhenTheWrapperIsMade) {
  device->facts.deviceType = plugins::DeviceType::Linux;
  // The inner catch compares the message and throws again, since EXPECT_THROW sees only what
  // leaves the block; without the rethrow it would fail.
  EXPECT_THROW(
      {
        try {
          StartPaymentCmd(CmdsPrice(), ClientCustomData{});
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Invalid device type: Linux.");
          throw;
        }
      },
      base::InvalidOperationException);
  // None is refused for processing only. The same device type can start a payment, as the
  // development host test does.
  device->facts.deviceType = plugins::DeviceType::None;
  EXPECT_THROW(
      {
        try {
          ProcessPaymentCmd({}, std::nullopt);
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Invalid device type: 'None'.");
          throw;
        }
      },
      base::InvalidOperationException);
}

TEST_F(PaymentCmdsTest, BillingAddressesMustBeHttpsOrLoopbackHttpWhenAllowed) {
  auto game = std::make_shared<GameSettings>();
  BillingSettings billing;
  // Just one address is given, Google's start, and it is plain http to a host that is not
  // loopback, hence ArgumentException. Google's process address and the Apple settings are unset,
  // so those commands fail with ArgumentNullException instead.
  billing.Google = ClientPaymentSettings{"http://billing.example.com/start", std::nullopt};
  game->Billing = billing;
  test::PutGameSettings(*settings, game);
  EXPECT_THROW(StartGooglePaymentCmd(CmdsPrice(), ClientCustomData{}), base::ArgumentException);
  EXPECT_THROW(ProcessGooglePaymentCmd({}), base::ArgumentNullException);
  EXPECT_THROW(StartApplePaymentCmd(CmdsPrice(), ClientCustomData{}), base::ArgumentNullException);
}

TEST_F(PaymentCmdsTest, TheDevelopmentHostProcessesAtOnceAndItsSuccessIsTheNotice) {
  // Must be set before StartPurchase, as the device type selects the editor's call when the
  // wrapper is made.
  device->facts.deviceType = plugins::DeviceType::None;
  StartPurchase();
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
      *Billing<StartPaymentRequestDto, StartPaymentResponseDto>()[0], StartReply());
  // The start reply alone triggers this call: the store is skipped, and the product and the new
  // transaction id go straight to the editor's process address.
  auto editor = Billing<RequestDtoEditor, ProcessPaymentResponseDto>();
  ASSERT_THAT(editor, SizeIs(1));
  EXPECT_EQ(editor[0]->Tag(), "https://billing.test/editor/process");
  EXPECT_EQ(json::ToJsonStr(editor[0]->input->Value),
            std::string(R"({"p":"crystals_1","t":")") + kPaymentsTxId + R"("})");
  // The reply is a default record with no results filled in, and that still counts as success
  // here. Nothing is left waiting for a transaction.
  Reply<RequestDtoEditor, ProcessPaymentResponseDto>(*editor[0], ProcessPaymentResponseDto{});
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
}

TEST_F(PaymentCmdsTest, TheGoogleProcessBodyCarriesEachPurchaseInOrder) {
  Process({StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  auto process = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  ASSERT_THAT(process, SizeIs(1));
  EXPECT_EQ(process[0]->Tag(), "https://billing.test/google/process");
  // Purchases keep the order in which they were passed. The product id, crystals_2 for the second,
  // is not a field of the body; the order id is what tells the two apart.
  EXPECT_EQ(json::ToJsonStr(process[0]->input->Value),
            R"({"a":"com.velmora.survival","us":"social-7","ak":"app-key","p":[)"
            R"({"d":"{\"orderId\":\"GPA.1\"}","s":"sig-GPA.1","a":"1990000","c":"USD",)"
            R"("orderId":"GPA.1"},)"
            R"({"d":"{\"orderId\":\"GPA.2\"}","s":"sig-GPA.2","a":"1990000","c":"USD",)"
            R"("orderId":"GPA.2"}]})");
}

TEST_F(PaymentCmdsTest, EachResultOfTheBillingServerIsActedOnAsItsRowSays) {
  // What one result must cause: a report to billing, a ConsumeItem call on the store plugin, or a
  // place among the waiting purchases.
  struct Row {
    int32_t result;
    bool reported;
    bool consumed;
    bool waiting;
  };
  // Each consumed result is also reported, while 0, 9, 13 and 14 are reported without a consume.
  // Only 1 leaves the purchase waiting, and it does so silently. 3, 6, 7, 12, 15 and -1 cause none
  // of the three effects.
  const std::vector<Row> rows = {
      {0, true, false, false},   {1, false, false, true},   {2, true, true, false},
      {3, false, false, false},  {4, true, true, false},    {5, true, true, false},
      {6, false, false, false},  {7, false, false, false},  {8, true, true, false},
      {9, true, false, false},   {10, true, true, false},   {11, true, true, false},
      {12, false, false, false}, {13, true, false, false},  {14, true, false, false},
      {15, false, false, false}, {-1, false, false, false},
  };
  int32_t order = 0;
  for (const auto& row : rows) {
    // All rows share one service, so each takes a new order id and cannot meet the state an
    // earlier row left behind: result 0 runs as GPA.1, result 1 as GPA.2, and so on.
    const std::string orderId = "GPA." + std::to_string(++order);
    // Plugin calls pile up over the loop, so the count before the row is the base; a consuming row
    // such as result 4 must add exactly one call.
    const size_t calls = plugin->Calls().size();
    Process({StorePurchase(orderId)});
    Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
        *Billing<GoogleRequestDto, ProcessPaymentResponseDto>().back(),
        ProcessReply({{orderId, row.result}}));
    events->Drain();
    // Read once and kept, because the expectation covers this row's reports alone.
    const auto reports = NewReports();
    SCOPED_TRACE("result " + std::to_string(row.result));
    if (row.reported) {
      EXPECT_THAT(reports,
                  ElementsAre("Billing:ProcessPayment -1009 " + std::to_string(row.result)));
    } else {
      EXPECT_THAT(reports, IsEmpty());
    }
    EXPECT_EQ(plugin->Calls().size(), calls + (row.consumed ? 1 : 0));
    const auto waiting = service->WaitingPurchases();
    // GPA.2 stays in the list after its row, so an empty list cannot be expected later. The newest
    // entry is compared with this row's order id instead.
    const bool isWaiting = !waiting.empty() && waiting.back().OrderId == orderId;
    EXPECT_EQ(isWaiting, row.waiting);
    // The store's answer frees it for the next consume.
    if (row.consumed) service->OnConsumeSuccess();
    events->Drain();
  }
  // No transaction was set in this test, so none of the results, not even the waiting one, may
  // announce a successful purchase.
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(PaymentCmdsTest, ResultsAreMatchedByOrderIdIgnoringCaseAndTheFirstOfTwoCounts) {
  Process({StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
      *Billing<GoogleRequestDto, ProcessPaymentResponseDto>()[0],
      ProcessReply({{"gpa.2", 4}, {"GPA.1", 1}, {"GPA.2", 1}}));
  events->Drain();
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_EQ(service->WaitingPurchases()[0].OrderId, "GPA.1");
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_2)"));
  EXPECT_THAT(steps, ElementsAre("starting", "ok", "finished"));
}

TEST_F(PaymentCmdsTest, PurchasesTheTransactionsCoverAreClosedWithoutARequest) {
  // Has to come before Process: the purchase is compared with the transactions while the request
  // is being prepared, and here nothing remains to be sent.
  SetTransactions({"GPA.1"});
  Process({StorePurchase("GPA.1")});
  // Nothing to send: the command succeeds as the transport completes it.
  auto process = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  ASSERT_THAT(process, SizeIs(1));
  EXPECT_TRUE(process[0]->input->IsOutputCached);
  // Completes the call with no record, which is accepted here because the output was marked as
  // cached.
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(*process[0], std::nullopt);
  events->Drain();
  EXPECT_THAT(steps, ElementsAre("starting", "ok", "finished"));
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_1)"));
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "[ProcessPaymentCmdBase]. No purchases to process on Prepare."));
}

TEST_F(PaymentCmdsTest, ATransactionThatArrivesBeforeTheReplyClosesItsPurchaseThere) {
  Process({StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2")});
  // Set after the request was captured, so both purchases were still sent; the transactions are
  // looked at again when the reply comes.
  SetTransactions({"GPA.1"});
  // The reply says nothing of GPA.1, yet that is no error: its transaction is there by now, so it
  // is consumed. The next test shows the same gap without a transaction.
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
      *Billing<GoogleRequestDto, ProcessPaymentResponseDto>()[0], ProcessReply({{"GPA.2", 1}}));
  events->Drain();
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_1)"));
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_EQ(service->WaitingPurchases()[0].OrderId, "GPA.2");
  EXPECT_THAT(steps, ElementsAre("starting", "ok", "finished"));
}

TEST_F(PaymentCmdsTest, APurchaseWithoutAResultStaysOwnedWhileTheOthersWait) {
  Process({StorePurchase("GPA.1"), StorePurchase("GPA.2", "crystals_2"),
           StorePurchase("GPA.3", "crystals_3")});
  // The gap does not stop the other results: GPA.1 is consumed for its 2 and GPA.3 waits for its
  // 1. The command then ends in error and names GPA.2, which is neither consumed nor waiting.
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
      *Billing<GoogleRequestDto, ProcessPaymentResponseDto>()[0],
      ProcessReply({{"GPA.1", 2}, {"GPA.3", 1}}));
  events->Drain();
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));
  EXPECT_EQ(service->WaitingPurchases()[0].OrderId, "GPA.3");
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "ConsumeItem(crystals_1)"));
  EXPECT_THAT(NewReports(),
              ElementsAre("Billing:ProcessPayment -1009 2",
                          "Game:https://billing.test/google/process The billing reply has no "
                          "result for order IDs [GPA.2]."));
  EXPECT_THAT(steps, ElementsAre("starting", "error", "finished"));
}

TEST_F(PaymentCmdsTest, ALostProcessCallIsReportedAndLeavesThePurchaseOwned) {
  Process({StorePurchase("GPA.1")});
  // Ends the call without any reply, so the outcome at the billing server is unknown: the purchase
  // is not consumed and is not put among the waiting ones.
  Drop(*Billing<GoogleRequestDto, ProcessPaymentResponseDto>()[0]);
  events->Drain();
  EXPECT_THAT(NewReports(),
              ElementsAre("Game:https://billing.test/google/process connection lost"));
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize"));
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
  EXPECT_THAT(steps, ElementsAre("starting", "error", "finished"));
}

TEST_F(PaymentCmdsTest, TheStoresPurchaseSuccessGoesToTheBillingServerBehindTheBlocker) {
  // Calls the service directly, without a start command, so the payload and hash are plain texts
  // that must reach the plugin unchanged.
  service->PerformPurchase("crystals_1", "payload", "hash");
  service->OnPurchasesSuccess(std::vector<plugins::Purchase>{StorePurchase("GPA.1")});
  events->Drain();
  // The store's answer ends the busy state, even though the billing server has not replied yet.
  EXPECT_FALSE(service->IsBusy());
  auto process = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  ASSERT_THAT(process, SizeIs(1));
  // Result 1 only parks the purchase. The consume and the notice follow once a transaction with
  // the same order id is known, which the second half plays through.
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(*process[0], ProcessReply({{"GPA.1", 1}}));
  events->Drain();
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
  ASSERT_THAT(service->WaitingPurchases(), SizeIs(1));

  // The game server's credit arrives with the transactions merge.
  SetTransactions({"GPA.1"});
  service->TryCloseWaitingPurchases(Transactions());
  events->Drain();
  EXPECT_THAT(plugin->Calls(), ElementsAre("Initialize", "PurchaseItem(crystals_1|payload|hash)",
                                           "ConsumeItem(crystals_1)"));
  EXPECT_THAT(advertisement->Events(), ElementsAre("TrackEvent(0,0)", "TrackEvent(6,0)"));
  EXPECT_THAT(Notices(), ElementsAre("successful"));
  EXPECT_THAT(service->WaitingPurchases(), IsEmpty());
}

TEST_F(PaymentCmdsTest, UnconsumedPurchasesOfAStoreLoadAreProcessedWithoutTheBlocker) {
  auto data = std::make_shared<ClientBillingData>();
  auto price = std::make_shared<ClientPrice>(CmdsPrice());
  data->Prices = std::vector<std::shared_ptr<ClientPrice>>{price};
  // The price from the billing data has the SKU crystals_1, the product the loaded purchase is
  // consumed under. Data, products and purchases are handed in one after another, as the store
  // load goes.
  service->SetBillingData(data);
  events->Drain();
  service->OnStoreProductsLoadSuccess(std::nullopt);
  service->OnStorePurchasesLoadSuccess(std::vector<plugins::Purchase>{StorePurchase("GPA.1")});
  events->Drain();
  ASSERT_THAT((Billing<GoogleRequestDto, ProcessPaymentResponseDto>()), SizeIs(1));
  Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
      *Billing<GoogleRequestDto, ProcessPaymentResponseDto>()[0], ProcessReply({{"GPA.1", 4}}));
  events->Drain();
  // Nobody is waiting on this purchase in the UI, so the blocker stays untouched, in contrast to a
  // purchase just made. Result 4 is still reported and consumed as usual.
  EXPECT_THAT(blocker->Calls(), IsEmpty());
  EXPECT_THAT(NewReports(), ElementsAre("Billing:ProcessPayment -1009 4"));
  EXPECT_EQ(plugin->Calls().back(), "ConsumeItem(crystals_1)");
}

// A billing address is https, or plain http to a loopback server where the client settings allow
// insecure servers; the client settings are asked only for such an address, and without them it
// is refused as a service missing.
TEST(BillingUrlTest, HttpsAlwaysAndPlainHttpOnlyToALoopbackServerTheSettingsAllow) {
  struct Case {
    const char* url;
    std::optional<bool> allowed;  // none: no client settings registered
    const char* outcome;          // "ok", "refused" or the missing service's text
  };
  const Case cases[] = {
      {"https://billing.test/start", std::nullopt, "ok"},
      {"http://127.0.0.1:8080/start", true, "ok"},
      {"http://127.0.0.1:8080/start", false, "refused"},
      {"http://billing.test/start", true, "refused"},
      {"http://127.0.0.1:8080/start", std::nullopt, "Couldn't find ClientSettingsService service."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + (c.allowed ? (*c.allowed ? " allowed" : " kept") : ""));
    // Without a value in the row this object is built but not used, as no settings service is
    // created from it.
    auto connection = std::make_shared<GameServerConnectionSettings>();
    connection->AllowInsecureGameServers = c.allowed.value_or(false);
    auto clientSettings = c.allowed ? core::ClientSettingsService::Create(
                                          std::make_shared<core::BuildSettings>(), connection)
                                    : nullptr;
    // A null pointer in the slot stands for no registered service. The https row passes in that
    // state, while the loopback http row fails with the missing service's text.
    core::test::ScopedService<core::ClientSettingsService> slot{clientSettings};
    std::string outcome = "ok";
    // The exception type separates the two failures: ArgumentException means the address was
    // turned down, InvalidOperationException that the settings could not be asked. Without either,
    // the address must come back unchanged.
    try {
      EXPECT_EQ(CheckedBillingUrl(std::string(c.url)), c.url);
    } catch (const base::ArgumentException&) {
      outcome = "refused";
    } catch (const base::InvalidOperationException& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.outcome);
    // The records read are cached beyond one service instance, so they are cleared before the next
    // row brings other settings.
    if (clientSettings) clientSettings->Clear();
  }
}

}  // namespace
}  // namespace game
