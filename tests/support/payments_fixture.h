#pragma once

// The payment service and its billing commands over recording stand-ins: a recording store
// plugin (`plugin`), an Android device, the player's model with its transactions part, billing
// settings with https addresses for the three stores, a recording block-UI service,
// notifications and advertising events, and a manual timer schedule. Billing network commands
// go to fakes the test finds with Billing<TIn, TOut>() and ends with Reply or Drop; main-thread
// hand-overs wait in `events` until the test drains them.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/commands/i_error_classifier.h"
#include "core/models/network/logic_exception.h"
#include "core/models/timers/custom_timer_factory.h"
#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/models/gameplay/modules/transactions/purchase_notifications.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/payment_service.h"
#include "support/fake_device_service.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/game_settings_put.h"
#include "support/manual_timer_schedule.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_payments_plugin.h"
#include "support/recording_user_id_services.h"

namespace game::test {

template <class TIn, class TOut>
using BillingFakeCmd = core::test::FakeNetworkCmd<FamilyCmdInput<BillingCmdFamily, TIn>,
                                                  FamilyCmdOutput<BillingCmdFamily, TOut>>;

class PaymentsFixture : public ModulesUserCmdFixture {
 protected:
  static constexpr const char* kSocialId = "social-7";

  // With a plugin factory, the service's store is that plugin's instead of `plugin`.
  explicit PaymentsFixture(PaymentService::PluginFactory pluginFactory = {})
      : _pluginFactory(std::move(pluginFactory)) {
    device->facts.deviceType = plugins::DeviceType::Android;
    device->facts.bundleIdentifier = "com.velmora.survival";
    auto credentials = std::make_shared<AuthServerCredentials>();
    credentials->UserSocialId = kSocialId;
    settings->Put(credentials);
    auto signIn = std::make_shared<SignInCredentials>();
    signIn->SegmentId = 3;
    settings->Put(signIn);
    auto game = std::make_shared<GameSettings>();
    game->Common = GameCommonSettings{.IsDevServer = false, .AppKey = "app-key"};
    BillingSettings billing;
    billing.Google = ClientPaymentSettings{"https://billing.test/google/start",
                                           "https://billing.test/google/process"};
    billing.Apple = ClientPaymentSettings{"https://billing.test/apple/start",
                                          "https://billing.test/apple/process"};
    billing.Editor = ClientPaymentSettings{"https://billing.test/editor/start",
                                           "https://billing.test/editor/process"};
    game->Billing = billing;
    PutGameSettings(*settings, game);
    factory->answerWith = [this](const NetworkCmdOrder& order) { return AnswerBilling(order); };
    service->Initialize().Wait();
  }
  // A request the test left open is dropped, so no command keeps its wrapper alive; before the
  // test's own members go, since its callbacks may write into them.
  void TearDown() override {
    for (auto& [made, drop] : _open) {
      if (auto dropNow = std::exchange(drop, nullptr)) dropNow();
    }
  }
  ~PaymentsFixture() override {
    TearDown();
    service->Uninitialize().Wait();
    events->Drain();
    _open.clear();
    _made.clear();
  }

  // The player's transactions part, with one transaction per order id.
  void SetTransactions(const std::vector<std::string>& orderIds) {
    auto part = std::make_shared<UserTransactionsData>();
    part->Transactions.emplace();
    int32_t id = 1;
    for (const auto& orderId : orderIds) {
      auto transaction = std::make_shared<Transaction>();
      transaction->Id = id++;
      transaction->ClientTransactionId = orderId;
      part->Transactions->push_back(transaction);
    }
    data->TransactionsData = part;
  }
  std::vector<std::shared_ptr<Transaction>> Transactions() const {
    if (!data->TransactionsData || !data->TransactionsData->Transactions) return {};
    return *data->TransactionsData->Transactions;
  }

  static plugins::Purchase StorePurchase(const std::string& orderId,
                                         const std::string& productId = "crystals_1") {
    plugins::Purchase purchase;
    purchase.OrderId = orderId;
    purchase.ProductId = productId;
    purchase.DeveloperPayload = R"({"t":"tx-)" + orderId + R"(","i":"social-7"})";
    purchase.OriginalJson = R"({"orderId":")" + orderId + R"("})";
    purchase.Signature = "sig-" + orderId;
    purchase.PriceAmount = "1990000";
    purchase.PriceCurrencyCode = "USD";
    return purchase;
  }

  // The billing network commands of that form made so far, in order.
  template <class TIn, class TOut>
  std::vector<std::shared_ptr<BillingFakeCmd<TIn, TOut>>> Billing() const {
    std::vector<std::shared_ptr<BillingFakeCmd<TIn, TOut>>> found;
    for (const auto& made : _made) {
      if (auto cmd = std::dynamic_pointer_cast<BillingFakeCmd<TIn, TOut>>(made)) {
        found.push_back(cmd);
      }
    }
    return found;
  }
  // Ends a request with the reply record (none: a reply without one).
  template <class TIn, class TOut>
  void Reply(BillingFakeCmd<TIn, TOut>& network, std::optional<TOut> reply) {
    Ended(network);
    network.Ok(std::make_shared<FamilyCmdOutput<BillingCmdFamily, TOut>>(std::move(reply)));
    network.Finished();
  }
  // Ends a request as a lost connection would.
  template <class TNetwork>
  void Drop(TNetwork& network) {
    Ended(network);
    DropNow(network);
  }

  // The codes and sources of the reports since the last call: "Billing:ProcessPayment -1009 4".
  std::vector<std::string> NewReports() {
    std::vector<std::string> found;
    const auto reports = errorService->Reports();
    for (size_t i = _seenReports; i < reports.size(); ++i) {
      const auto& report = reports[i];
      std::string text =
          core::ErrorSourceTypeName(report.source.Type()) + ":" + report.source.Source();
      try {
        std::rethrow_exception(report.exception);
      } catch (const BillingException& e) {
        text += " " + std::to_string(e.Code()) + " " + e.what();
      } catch (const std::exception& e) {
        text += std::string(" ") + e.what();
      }
      found.push_back(std::move(text));
    }
    _seenReports = reports.size();
    return found;
  }
  // The notifications queued, by kind: "started", "successful", "busy".
  std::vector<std::string> Notices() const {
    std::vector<std::string> found;
    for (const auto& notice : notifications->Queued()) {
      if (dynamic_cast<const PurchaseStartedNotification*>(notice.get())) {
        found.emplace_back("started");
      } else if (dynamic_cast<const PurchaseSuccessfulNotification*>(notice.get())) {
        found.emplace_back("successful");
      } else if (dynamic_cast<const PaymentServiceIsBusyNotification*>(notice.get())) {
        found.emplace_back("busy");
      }
    }
    return found;
  }

  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<RecordingGameNotifications> notifications =
      std::make_shared<RecordingGameNotifications>();
  std::shared_ptr<core::test::RecordingBlockUiService> blocker =
      std::make_shared<core::test::RecordingBlockUiService>();
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();
  core::test::ManualTimerSchedule timers;
  std::shared_ptr<plugins::test::RecordingPaymentsPlugin> plugin =
      std::make_shared<plugins::test::RecordingPaymentsPlugin>();

 private:
  std::shared_ptr<core::INetworkCmd> AnswerBilling(const NetworkCmdOrder& order) {
    std::shared_ptr<core::INetworkCmd> made;
    if (!Make<StartPaymentRequestDto, StartPaymentResponseDto>(order, made) &&
        !Make<GoogleRequestDto, ProcessPaymentResponseDto>(order, made) &&
        !Make<AppleRequestDto, ProcessPaymentResponseDto>(order, made)) {
      Make<RequestDtoEditor, ProcessPaymentResponseDto>(order, made);
    }
    _made.push_back(made);
    return made;
  }
  template <class TIn, class TOut>
  bool Make(const NetworkCmdOrder& order, std::shared_ptr<core::INetworkCmd>& made) {
    auto cmd = order.CmdAs<FamilyCmdInput<BillingCmdFamily, TIn>,
                           FamilyCmdOutput<BillingCmdFamily, TOut>>();
    if (!cmd) return false;
    auto network = std::make_shared<BillingFakeCmd<TIn, TOut>>(cmd);
    network->startOnExecute = true;
    made = network;
    std::weak_ptr<BillingFakeCmd<TIn, TOut>> weak = network;
    _open.emplace_back(network.get(), [weak] {
      // A request whose input failed has ended already.
      if (auto open = weak.lock(); open && open->input) DropNow(*open);
    });
    return true;
  }
  template <class TNetwork>
  static void DropNow(TNetwork& network) {
    network.Error(std::make_exception_ptr(base::Exception("connection lost")));
    network.Finished();
  }
  void Ended(const core::INetworkCmd& network) {
    for (auto& [made, drop] : _open) {
      if (made == &network) drop = nullptr;
    }
  }

  // The player's module services put a main thread of their own in the slots: the service's
  // hand-overs go to `events`.
  Slot<core::IMainThread> _mainThreadSlot{mainThread};
  Slot<core::IMainThreadEvents> _mainThreadEventsSlot{events};
  Slot<plugins::IDeviceService> _deviceSlot{device};
  Slot<IGameNotificationService> _notificationsSlot{notifications};
  Slot<core::IBlockUiService> _blockerSlot{blocker};
  Slot<plugins::IAdvertisementService> _advertisementSlot{advertisement};
  Slot<core::ITimerFactory> _timersSlot{
      std::make_shared<core::CustomTimerFactory>(timers.Schedule())};
  Slot<core::IErrorClassifier> _classifierSlot{[] {
    auto classifier = std::make_shared<core::test::FakeErrorClassifier>();
    classifier->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    return classifier;
  }()};
  PaymentService::PluginFactory _pluginFactory;
  std::vector<std::shared_ptr<core::INetworkCmd>> _made;
  std::vector<std::pair<const core::INetworkCmd*, std::function<void()>>> _open;
  size_t _seenReports = 0;

 protected:
  std::shared_ptr<PaymentService> service = PaymentService::Create(
      _pluginFactory ? _pluginFactory : PaymentService::PluginFactory([this] { return plugin; }));

 private:
  Slot<PaymentService> _serviceSlot{service};
};

}  // namespace game::test
