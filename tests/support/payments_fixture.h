#pragma once

// The payment service and its billing commands over recording stand-ins: a recording store
// plugin (`plugin`), an Android device, the player's model with its transactions part, billing
// settings with https addresses for the three stores, a recording block-UI service,
// notifications and advertising events, and a manual timer schedule. Billing network commands
// go to fakes the test finds with Billing<TIn, TOut>() and ends with Reply or Drop; main-thread
// hand-overs wait in `events` until the test drains them. Its bodies, and the billing commands'
// fakes of the four request forms, compile once in payments_fixture.cc.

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
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/settings/game_settings.h"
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
  explicit PaymentsFixture(PaymentService::PluginFactory pluginFactory = {});
  // A request the test left open is dropped, so no command keeps its wrapper alive; before the
  // test's own members go, since its callbacks may write into them.
  void TearDown() override;
  ~PaymentsFixture() override;

  // The player's transactions part, with one transaction per order id.
  void SetTransactions(const std::vector<std::string>& orderIds);
  // The player of `socialId` signed in on a production host whose app key is `appKey`, as the
  // billing commands read them.
  void PutBillingPlayer(const std::string& socialId, const std::string& appKey);
  // The advertising events of the deposits so far: BecomeDepositor (0) and Deposit (6).
  std::vector<std::string> DepositEvents() const;
  std::vector<std::shared_ptr<Transaction>> Transactions() const;

  static plugins::Purchase StorePurchase(const std::string& orderId,
                                         const std::string& productId = "crystals_1");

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

  // The store's price list of one price: id 1, "crystals_1" at 1.99 USD, which the store sells
  // as "1,99 €"; applied on the main thread.
  void LoadOneStorePrice();

  // The codes and sources of the reports since the last call: "Billing:ProcessPayment -1009 4".
  std::vector<std::string> NewReports();
  // The notifications queued, by kind: "started", "successful", "busy".
  std::vector<std::string> Notices() const;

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
  std::shared_ptr<core::INetworkCmd> AnswerBilling(const NetworkCmdOrder& order);
  template <class TIn, class TOut>
  bool Make(const NetworkCmdOrder& order, std::shared_ptr<core::INetworkCmd>& made);
  template <class TNetwork>
  static void DropNow(TNetwork& network) {
    network.Error(std::make_exception_ptr(base::Exception("connection lost")));
    network.Finished();
  }
  void Ended(const core::INetworkCmd& network);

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
