#pragma once

// The one owner of real-money purchases: it loads the store's products for the server's price
// list, answers whether a purchase may start, hands a product to the store, sends every purchase
// the store reports to the billing server (ProcessPaymentCmd), keeps the accepted ones until the
// game server's transaction for them arrives, and only then consumes them in the store. It never
// grants goods: the game server credits them and the client learns of them through user data.
// Nothing of its own is stored: a paid, unconsumed purchase comes back at the next store load.
//
// Threads. The store's answers may come on any thread: each callback hands its body to the main
// thread ("PaymentService." and the callback's name), so the price list, the pending purchases,
// the failure counters and the retry timer are main-thread only. The busy flag is atomic, since
// a command's validation may ask CanMakePurchases() elsewhere. The waiting list (touched by the
// billing commands' threads and the model-update thread) and the consume queue each have their
// own lock, never held together, and no outside code runs under either. Every call into the
// plugin is made on the main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/models/ui/block_ui_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "plugins/advertisement/advertisement_service.h"
#include "plugins/device/device_service.h"
#include "plugins/payments/payments_plugin.h"

namespace game {

struct Transaction;

// Matching purchases: an order id is a purchase's identity.
struct PurchaseExtensions {
  // Ordinal, ignoring case; a purchase or text without an order id matches nothing.
  static bool OrderEquals(const plugins::Purchase& purchase,
                          const std::optional<std::string>& otherOrderId);
  // For each purchase, in order, "\n " and its developer payload.
  static std::string ToLogString(const std::vector<plugins::Purchase>& purchases);
};

class PaymentService final : public core::Service,
                             public IPaymentService,
                             public plugins::IPaymentEventsProcessor {
  struct CreationTag {};

 public:
  using PluginFactory = std::function<std::shared_ptr<plugins::IPaymentsPlugin>()>;

  static constexpr int32_t RetriesToLoadStoreLimit = 1;
  // Store loads tried again after the failures beyond the limit, in the service's life.
  static constexpr int32_t kMaxStoreLoadRetries = 3;
  static constexpr base::Ticks kStoreLoadRetryDelay = std::chrono::seconds(30);

  // Makes the service, then the plugin, which it initialises at once with the service (held
  // weakly) as its processor.
  static std::shared_ptr<PaymentService> Create(
      const PluginFactory& pluginFactory = &plugins::PaymentsPlugin::Create);

  PaymentService(CreationTag /*tag*/, std::shared_ptr<plugins::IPaymentsPlugin> plugin);
  ~PaymentService() override;

  bool IsBusy() const noexcept { return _isBusy.load(); }
  // Logs the change at debug level.
  void SetIsBusy(bool value);

  // The price list (main thread); empty when there is none.
  std::vector<ClientPrice> Prices() const;
  // The first price with that id; none without a list or such a price (main thread).
  std::optional<ClientPrice> Price(int32_t id) const;
  // A price list is held and not empty (main thread).
  bool IsLoaded() const;
  // The store can sell and no store operation of the service is under way. Any thread.
  bool CanMakePurchases();

  void SetBillingData(std::shared_ptr<const ClientBillingData> data) override;
  // Main thread.
  void LoadStore(const std::optional<std::vector<ClientPrice>>& prices);
  // Opens the store's purchase on the main thread, unless the store cannot sell now: then the
  // busy notice is queued and the plugin is not called.
  void PerformPurchase(const std::string& productSku, const std::string& payload,
                       const std::string& hash);

  // Consumes each purchase a transaction covers (one consume per order id, with the deposit
  // events) and queues one success notice when any was closed; answers the rest, in order.
  std::vector<plugins::Purchase> TryClosePurchases(
      const std::vector<plugins::Purchase>& purchases,
      const std::vector<std::shared_ptr<Transaction>>& transactionsToClose);
  // Appends each purchase whose order id is not waiting yet. Any thread.
  void AddWaitingPurchases(const std::vector<plugins::Purchase>& purchases);
  void TryCloseWaitingPurchases(
      const std::vector<std::shared_ptr<Transaction>>& transactions) override;
  // The waiting purchases, for the tests and the logs. Any thread.
  std::vector<plugins::Purchase> WaitingPurchases() const;
  // Queues the purchase for consumption on the main thread, unless its order id is queued
  // already or the store consumed it in this run. Any thread.
  void Consume(const plugins::Purchase& purchase);

  void NotifyPurchaseStarted();
  void NotifyPurchaseSuccessful();
  // Consumes the first pending purchase when the store can sell (main thread).
  void CloseAllTransactionWithoutProcessing();

  // The store's answers, any thread.
  void OnInitCompleteSuccess() override;
  void OnInitFailed(const plugins::PaymentError& error) override;
  void OnStoreProductsLoadSuccess(
      const std::optional<std::vector<plugins::Product>>& products) override;
  void OnStorePurchasesLoadSuccess(
      const std::optional<std::vector<plugins::Purchase>>& purchases) override;
  void OnStoreLoadFailed(const plugins::PaymentError& error) override;
  void OnPurchasesSuccess(const std::optional<std::vector<plugins::Purchase>>& purchases) override;
  void OnPurchaseFailed(const plugins::PaymentError& error) override;
  void OnConsumeSuccess() override;
  void OnConsumeFailed(const plugins::PaymentError& error) override;
  void OnErrorOccurred(const plugins::PaymentError& error) override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnUninitialize() override;

 private:
  // Runs `body` on the main thread while the service lives.
  void OnMainThread(std::string_view tag, std::function<void(PaymentService&)> body);
  // The purchases a transaction covers (one per order id, in transaction order) and the rest.
  struct PurchaseMatch {
    std::vector<plugins::Purchase> closed;
    std::vector<plugins::Purchase> unprocessed;
  };
  static PurchaseMatch MatchPurchases(
      const std::vector<plugins::Purchase>& purchases,
      const std::vector<std::shared_ptr<Transaction>>& transactions);
  // Consumes the closed purchases, tracks the deposit events and queues one success notice.
  void CloseMatched(const std::vector<plugins::Purchase>& closed);

  void ConsumeNext();
  // Hands ConsumeNext to the main thread when purchases wait and the store is idle.
  void ConsumeWhenIdle();
  bool HasQueuedConsumes() const;
  void HandleError(const plugins::PaymentError& error);
  void RetryLoadStoreLater();
  void ProcessPurchases(const std::vector<plugins::Purchase>& purchases, bool blockUi);
  void Enqueue(std::shared_ptr<const IGameNotification> notification);

  const std::shared_ptr<plugins::IPaymentsPlugin> _plugin;

  mutable std::mutex _waitingPurchasesLock;
  std::vector<plugins::Purchase> _waitingPurchases;
  mutable std::mutex _consumeQueueLock;
  std::deque<plugins::Purchase> _consumeQueue;

  core::Dep<plugins::IDeviceService> _deviceService;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<plugins::IAdvertisementService> _advertisementService;
  core::Dep<core::ILogicCmdErrorService> _errorService;
  core::Dep<IGameNotificationService> _notifications;
  core::Dep<core::IBlockUiService> _blockUiService;
  core::Dep<core::ITimerFactory> _timers;

  // Main thread only.
  std::optional<std::vector<ClientPrice>> _prices;
  std::optional<std::vector<plugins::Purchase>> _pendingPurchases;
  int32_t _retryToLoadStore = 0;
  int32_t _storeLoadRetries = 0;
  std::shared_ptr<core::ITimer> _retryTimer;
  // The purchase handed to the store's consume, until its answer; the order ids the store
  // consumed in this run (one store purchase reaches the queue on two roads: a Duplicate result
  // and its transaction).
  std::optional<plugins::Purchase> _consuming;
  std::vector<std::optional<std::string>> _consumedOrderIds;

  std::atomic<bool> _isBusy{false};
};

}  // namespace game
