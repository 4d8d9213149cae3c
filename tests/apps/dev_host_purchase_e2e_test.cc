// A crystal pack bought on the development host through the assembled application: device type
// None, so the start call's billing transaction goes straight to the editor process call, with
// no store. The loopback auth, game and billing servers share one stand-in world, whose billing
// server credits the purchase and whose game server carries the credit in its next full update.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/payments/payment_cmds.h"
#include "game/models/payments/payment_service.h"
#include "json/json_main.h"
#include "json/value.h"
#include "plugins/device/device_service.h"
#include "plugins/payments/payments_plugin.h"
#include "support/loopback_billing_server.h"
#include "support/secret_scan.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr int32_t kDevHostPriceId = 1;  // "crystals_100" at 0.99 USD
constexpr const char* kDevHostSku = "crystals_100";
constexpr double kDevHostPackCrystals = 100.0 + 10.0;  // the pack's crystals and bonus
constexpr const char* kDevHostStartPath = "/billing/editor/start";
constexpr const char* kDevHostProcessPath = "/billing/editor/process";

// The billing server's reply to a process call, read by a record of the test's own.
struct DevHostResult {
  std::string OrderId;
  int32_t Result = 0;
  JSON_RECORD(DevHostResult, JF(OrderId, "i"), JF(Result, "r"));
};
struct DevHostProcessReply {
  std::vector<DevHostResult> Results;
  JSON_RECORD(DevHostProcessReply, JF(Results, "p"));
};
struct DevHostStartReply {
  std::string TransactionId;
  JSON_RECORD(DevHostStartReply, JF(TransactionId, "txId"));
};

const json::Value* DevHostMember(const json::Value& object, const std::string& key) {
  if (object.GetKind() != json::Value::Kind::Object) return nullptr;
  for (const auto& [name, member] : object.AsObject()) {
    if (name == key) return &member;
  }
  return nullptr;
}

std::vector<std::string> DevHostKeys(const json::Value& object) {
  std::vector<std::string> keys;
  if (object.GetKind() != json::Value::Kind::Object) return keys;
  for (const auto& member : object.AsObject()) keys.push_back(member.first);
  return keys;
}

std::string DevHostText(const json::Value& object, const std::string& key) {
  const json::Value* member = DevHostMember(object, key);
  return member && member->GetKind() == json::Value::Kind::Text ? member->AsText() : "(none)";
}

class DevHostPurchaseE2eTest : public ::testing::Test {
 protected:
  // Signs in to a world that is a development server or not.
  void SignIn(bool devServer) {
    run.auth.World().Change([devServer](local_server::World& w) { w.IsDevServer = devServer; });
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    // The served game settings say what the world is.
    const auto common = core::PullRequired<ServerSettingsService>()->Get<GameCommonSettings>();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->IsDevServer, devServer);
  }

  // The client's balance and the order ids of its transactions.
  double ClientCrystals() {
    double crystals = -1;
    EXPECT_TRUE(run.ReadPlayer(
        [&](const SpUserWrapper& user) { crystals = user.Account()->Resources().Crystals; }));
    return crystals;
  }
  std::vector<std::string> ClientOrders() {
    std::vector<std::string> orders;
    EXPECT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
      if (!user.Transactions()) return;
      for (const auto& transaction : user.Transactions()->List()) {
        orders.push_back(transaction->ClientTransactionId.value_or("(none)"));
      }
    }));
    return orders;
  }
  double KeptCrystals() {
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    return kept ? kept->Account.Resources.Crystals : -1;
  }
  std::vector<std::string> KeptOrders() {
    std::vector<std::string> orders;
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    if (kept && kept->Transactions.Transactions) {
      for (const auto& record : *kept->Transactions.Transactions) {
        orders.push_back(record.ClientTransactionId.value_or("(none)"));
      }
    }
    return orders;
  }

  // Buys the pack: the start command, and frames until the billing server answered the process
  // call it chains (real loopback I/O).
  std::string Buy() {
    auto payments = core::PullRequired<PaymentService>();
    const std::optional<ClientPrice> price = payments->Price(kDevHostPriceId);
    EXPECT_TRUE(price.has_value());
    if (!price) return {};
    const auto outcome = run.Run(std::make_shared<StartPaymentCmd>(
        *price, ClientCustomData::DefaultPayment(
                    PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader), BankTab::Best)));
    EXPECT_EQ(outcome.ok, 1) << outcome.message;
    EXPECT_TRUE(run.RunFramesUntil([&] { return !billing.Answers(kDevHostProcessPath).empty(); }));
    const auto started = billing.Answers(kDevHostStartPath);
    EXPECT_THAT(started, SizeIs(1));
    if (started.empty()) return {};
    return json::FromJsonStr<DevHostStartReply>(started[0].body)
        .value_or(DevHostStartReply{})
        .TransactionId;
  }

  // The result of the latest process call, 0 when it had none.
  int32_t LatestResult() {
    const auto answers = billing.Answers(kDevHostProcessPath);
    if (answers.empty() || answers.back().status != 200) return 0;
    const auto reply = json::FromJsonStr<DevHostProcessReply>(answers.back().body);
    return reply && reply->Results.size() == 1 ? reply->Results[0].Result : 0;
  }

  // Moves the clock a tick at a time until the client's user requests have brought its balance
  // to `crystals`; false when a bounded count of ticks did not.
  bool AdvanceUntilCrystals(double crystals) {
    for (int i = 0; i < 50; ++i) {
      if (ClientCrystals() == crystals) return true;
      run.Advance(std::chrono::milliseconds(100));
    }
    return ClientCrystals() == crystals;
  }

  void ExpectNoSecretLogged() {
    test_support::SecretScan scan;
    scan.Add(run.auth.World().Snapshot());
    ASSERT_FALSE(scan.Secrets().empty());
    EXPECT_EQ(scan.LeaksIn(run.logs), std::vector<std::string>());
  }

  test::SignedInAssembly run;
  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
};

TEST_F(DevHostPurchaseE2eTest, ThePackIsCreditedOnceAndARepeatedEditorCallIsADuplicate) {
  ASSERT_NO_FATAL_FAILURE(SignIn(/*devServer=*/true));
  EXPECT_EQ(core::PullRequired<plugins::IDeviceService>()->DeviceType(), plugins::DeviceType::None);
  const double before = ClientCrystals();
  ASSERT_EQ(KeptCrystals(), before);

  const std::string transaction = Buy();
  ASSERT_FALSE(transaction.empty());

  // The start body, key by key: no store load ran, so the price has no store currency code.
  const auto starts = run.game.Requests();
  std::optional<json::Value> start;
  for (const auto& request : starts) {
    if (request.path == kDevHostStartPath) start = json::Parse(request.body);
  }
  ASSERT_TRUE(start.has_value());
  EXPECT_THAT(DevHostKeys(*start), ElementsAre("pd", "gd", "ak", "si", "cd"));
  const json::Value* payment = DevHostMember(*start, "pd");
  ASSERT_TRUE(payment);
  EXPECT_THAT(DevHostKeys(*payment), ElementsAre("p", "a", "m"));
  EXPECT_EQ(DevHostText(*payment, "p"), "1");
  EXPECT_EQ(DevHostText(*payment, "a"), "0.99");
  EXPECT_EQ(DevHostText(*payment, "m"), "13");
  const json::Value* game = DevHostMember(*start, "gd");
  ASSERT_TRUE(game);
  EXPECT_EQ(DevHostText(*game, "i"), "um" + std::to_string(run.AccountId()));
  EXPECT_EQ(DevHostText(*start, "ak"), "test-app");
  // The custom data travels as JSON text: the reason's window and click, and the bank tab.
  const json::Value custom = json::Parse(DevHostText(*start, "cd"));
  const json::Value* reason = DevHostMember(custom, "r");
  ASSERT_TRUE(reason);
  EXPECT_EQ(DevHostText(custom, "t"), "0");
  EXPECT_EQ(DevHostText(*reason, "w"), "1");
  EXPECT_EQ(DevHostText(*reason, "b"), "2");

  // The editor process call: the product and the transaction, no store data.
  const auto processes = billing.Answers(kDevHostProcessPath);
  ASSERT_THAT(processes, SizeIs(1));
  EXPECT_EQ(processes[0].status, 200) << processes[0].body;
  EXPECT_EQ(LatestResult(), 1);  // SuccessSendToGs
  std::optional<json::Value> process;
  for (const auto& request : run.game.Requests()) {
    if (request.path == kDevHostProcessPath) process = json::Parse(request.body);
  }
  ASSERT_TRUE(process.has_value());
  EXPECT_THAT(DevHostKeys(*process), ElementsAre("p", "t"));
  EXPECT_EQ(DevHostText(*process, "p"), kDevHostSku);
  EXPECT_EQ(DevHostText(*process, "t"), transaction);

  // The credit reaches the client in the game server's next full update, once.
  ASSERT_TRUE(AdvanceUntilCrystals(before + kDevHostPackCrystals)) << ClientCrystals();
  EXPECT_THAT(ClientOrders(), ElementsAre(transaction));
  EXPECT_EQ(KeptCrystals(), before + kDevHostPackCrystals);
  EXPECT_THAT(KeptOrders(), ElementsAre(transaction));

  // The same transaction again: a duplicate, credited nowhere.
  const auto again = run.Run(std::make_shared<ProcessEditorPaymentCmd>(kDevHostSku, transaction));
  EXPECT_EQ(again.finished, 1);
  EXPECT_THAT(billing.Answers(kDevHostProcessPath), SizeIs(2));
  EXPECT_EQ(LatestResult(), 4);  // Duplicate
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(ClientCrystals(), before + kDevHostPackCrystals);
  EXPECT_THAT(ClientOrders(), ElementsAre(transaction));
  EXPECT_EQ(KeptCrystals(), before + kDevHostPackCrystals);
  EXPECT_THAT(KeptOrders(), ElementsAre(transaction));
  ExpectNoSecretLogged();
}

TEST_F(DevHostPurchaseE2eTest, AWorldThatIsNoDevelopmentServerRefusesTheEditorCall) {
  ASSERT_NO_FATAL_FAILURE(SignIn(/*devServer=*/false));
  const double before = ClientCrystals();

  const std::string transaction = Buy();
  EXPECT_FALSE(transaction.empty());
  const auto processes = billing.Answers(kDevHostProcessPath);
  ASSERT_THAT(processes, SizeIs(1));
  EXPECT_EQ(processes[0].status, 403);
  EXPECT_TRUE(processes[0].body.starts_with("e{")) << processes[0].body;

  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(ClientCrystals(), before);
  EXPECT_THAT(ClientOrders(), IsEmpty());
  EXPECT_EQ(KeptCrystals(), before);
  EXPECT_THAT(KeptOrders(), IsEmpty());
  ExpectNoSecretLogged();
}

}  // namespace
}  // namespace game
