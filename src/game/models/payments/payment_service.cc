/*
 * Drives the payments plugin through store loads, purchases and consumes, with one busy flag
 * keeping them from overlapping. An operation sets the flag before it calls the plugin, and the
 * plugin's callbacks, moved to the main thread by OnMainThread, clear it or, after a successful
 * consume, carry it over to the next one. Purchases the store reports go to ProcessPurchases.
 * Purchases handed over for closing are matched to transactions by order id, and each match goes
 * to Consume, whose queue drains one item at a time. The service must be made through Create,
 * because the main-thread hops need shared ownership.
 */
#include "game/models/payments/payment_service.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/models/gameplay/modules/transactions/purchase_notifications.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/payments/payment_cmds.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// The logger is looked up on the first call and kept by reference; initialisation of a local
// static is thread-safe, so callbacks on several threads may race here.
logging::ILog& PaymentServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PaymentService");
  return log;
}

// Works on the ASCII range alone, so the result does not depend on the locale: 'Q' becomes 'q',
// while digits, dashes and bytes above 127 pass through unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool PurchaseExtensions::OrderEquals(const plugins::Purchase& purchase,
                                     const std::optional<std::string>& otherOrderId) {
  // Two missing ids are not equal: purchases without an order id are therefore never treated as
  // duplicates, never matched to a transaction and never recognised as already consumed.
  if (!purchase.OrderId || !otherOrderId) return false;
  const std::string& a = *purchase.OrderId;
  const std::string& b = *otherOrderId;
  // The size test must come first, because this form of std::equal reads as many characters from b
  // as a has. "Ab-1" equals "aB-1", but not "ab-12".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string PurchaseExtensions::ToLogString(const std::vector<plugins::Purchase>& purchases) {
  std::string text;
  for (const auto& purchase : purchases) {
    text += "\n ";
    // A missing payload still leaves its line break and space, so the number of entries in the log
    // matches the number of purchases.
    text += purchase.DeveloperPayload.value_or(std::string());
  }
  return text;
}

std::shared_ptr<PaymentService> PaymentService::Create(const PluginFactory& pluginFactory) {
  PaymentServiceLog().Info("Initializing.");
  auto plugin = pluginFactory ? pluginFactory() : nullptr;
  // With no factory, or one that returns null, the null plugin stands in, so _plugin can be used
  // without a null check throughout the class.
  if (!plugin) plugin = std::make_shared<plugins::NullPaymentsPlugin>();
  auto service = std::make_shared<PaymentService>(CreationTag{}, plugin);
  // Runs only after make_shared has finished, since a weak pointer to the service needs an
  // existing owner. The plugin does not keep the service alive; the service owns the plugin.
  plugin->Initialize(std::weak_ptr<plugins::IPaymentEventsProcessor>(service));
  return service;
}

PaymentService::PaymentService(CreationTag /*tag*/,
                               std::shared_ptr<plugins::IPaymentsPlugin> plugin)
    : _plugin(std::move(plugin)) {}

PaymentService::~PaymentService() {
  // Covers a service that is destroyed without OnUninitialize having run; after OnUninitialize the
  // pointer is already empty.
  if (_retryTimer) _retryTimer->Dispose();
}

void PaymentService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_deviceService);
  services.PullRequired(_mainThreadEvents);
  // Pulled as optional, unlike the others, so CloseMatched has to test it before tracking the
  // deposit events.
  services.Pull(_advertisementService);
  services.PullRequired(_errorService);
  services.PullRequired(_notifications);
  services.PullRequired(_blockUiService);
  services.PullRequired(_timers);
}

base::Task PaymentService::OnUninitialize() {
  if (_retryTimer) {
    _retryTimer->Dispose();
    _retryTimer.reset();
  }
  return Service::OnUninitialize();
}

void PaymentService::SetIsBusy(bool value) {
  // The exchange reads the old value and stores the new one in a single atomic step, so the logged
  // transition is the real one even when two threads set the flag together.
  const bool old = _isBusy.exchange(value);
  PaymentServiceLog().DebugFormat("Updating `IsBusy`: [ {0} -> {1} ].", old, value);
}

std::vector<ClientPrice> PaymentService::Prices() const {
  // Returns a copy, so a caller's list is unaffected when a later products load erases or updates
  // entries in _prices.
  return _prices ? *_prices : std::vector<ClientPrice>();
}

std::optional<ClientPrice> PaymentService::Price(int32_t id) const {
  if (!_prices) return std::nullopt;
  for (const auto& price : *_prices) {
    if (price.Id == id) return price;
  }
  return std::nullopt;
}

// Turns true as soon as LoadStore accepts a list, before the store has answered: the native price
// and currency may not be filled in yet, and entries can still be dropped.
bool PaymentService::IsLoaded() const { return _prices && !_prices->empty(); }

bool PaymentService::CanMakePurchases() {
  // Both conditions are read before either is tested, so the log line for a refusal shows which of
  // them, or whether both, stood in the way. Each refusal logs at error level, which matters to
  // code that polls this.
  const bool canMake = _plugin->CanMakePurchases();
  const bool busy = IsBusy();
  if (canMake && !busy) return true;
  PaymentServiceLog().ErrorFormat("CanMakePurchases() = [{0}]; IsBusy = [{1}] ", canMake, busy);
  return false;
}

void PaymentService::SetBillingData(std::shared_ptr<const ClientBillingData> data) {
  if (!data) {
    PaymentServiceLog().Warn("Billing not available in current time. Data is null ");
    return;
  }
  // The service's own copies: the products load changes them in place.
  std::optional<std::vector<ClientPrice>> prices;
  if (data->Prices) {
    prices.emplace();
    for (const auto& price : *data->Prices) {
      // Null entries are skipped, so the copied list may be shorter than the server's. A missing
      // list stays nullopt, and LoadStore then returns without touching the current prices.
      if (price) prices->push_back(*price);
    }
  }
  OnMainThread("SignInCmd.SetBillingData",
               [prices = std::move(prices)](PaymentService& self) { self.LoadStore(prices); });
}

void PaymentService::LoadStore(const std::optional<std::vector<ClientPrice>>& prices) {
  // A refused load leaves _prices as it was; the new list replaces it only after all the guards
  // have passed.
  if (_plugin->LastOperationInProgress()) {
    PaymentServiceLog().Error("Can not load store - last operation in progress");
    return;
  }
  const bool canMake = CanMakePurchases();
  if (!prices || !canMake || prices->empty()) return;
  PaymentServiceLog().InfoFormat("Try Load store: [PriceModelsCount={0}]", prices->size());
  // Callers may pass _prices itself, as the retry does, so the parameter can alias this member;
  // from here on the code reads the member.
  _prices = prices;
  const auto type = _deviceService->DeviceType();
  // On other device types the price list is kept, and IsLoaded answers true, but the store is not
  // called and the busy flag is not set, since no answer would come to clear it.
  if (type != plugins::DeviceType::IOS && type != plugins::DeviceType::Android) return;
  // Set before the plugin call: if the store answers before that call returns, its callback must
  // be the last to write the flag, or the service would stay busy.
  SetIsBusy(true);
  std::vector<std::string> skus;
  skus.reserve(_prices->size());
  // A price without a sku is sent as an empty string, which keeps the sku list the same length as
  // the price list. OnStoreProductsLoadSuccess later drops such a price, because it matches no
  // product.
  for (const auto& price : *_prices) skus.push_back(price.IapProductSku.value_or(std::string()));
  _plugin->LoadStore(skus);
}

void PaymentService::PerformPurchase(const std::string& productSku, const std::string& payload,
                                     const std::string& hash) {
  // A second purchase validated before the first reached the store is refused here.
  if (!CanMakePurchases()) {
    PaymentServiceLog().WarnFormat("Purchase of [{0}] refused: the store cannot sell now.",
                                   productSku);
    Enqueue(std::make_shared<PaymentServiceIsBusyNotification>());
    return;
  }
  // The check above and this set are two separate steps, so they exclude a second purchase only
  // because callers run them on the main thread.
  SetIsBusy(true);
  _plugin->PurchaseItem(productSku, payload, hash);
}

PaymentService::PurchaseMatch PaymentService::MatchPurchases(
    const std::vector<plugins::Purchase>& purchases,
    const std::vector<std::shared_ptr<Transaction>>& transactions) {
  PurchaseMatch match;
  match.unprocessed = purchases;
  // With nothing to match, all the purchases come back as unprocessed, in their original order.
  if (purchases.empty() || transactions.empty()) return match;
  for (const auto& transaction : transactions) {
    if (!transaction) continue;
    // Searches what is left, not the full input, so two transactions with the same id close one
    // purchase. With purchases A1, a1, B2 and transactions a1, C3, the result is closed = [A1] and
    // unprocessed = [B2].
    auto found = std::find_if(
        match.unprocessed.begin(), match.unprocessed.end(), [&](const plugins::Purchase& purchase) {
          return PurchaseExtensions::OrderEquals(purchase, transaction->ClientTransactionId);
        });
    if (found == match.unprocessed.end()) continue;
    // The copy is needed because the erase below invalidates the iterator and removes the element
    // whose order id it compares against.
    plugins::Purchase closed = *found;
    // Every entry of that order id is the same store purchase: closed once.
    std::erase_if(match.unprocessed, [&](const plugins::Purchase& purchase) {
      return PurchaseExtensions::OrderEquals(purchase, closed.OrderId);
    });
    match.closed.push_back(std::move(closed));
  }
  return match;
}

void PaymentService::CloseMatched(const std::vector<plugins::Purchase>& closed) {
  if (closed.empty()) return;
  const auto advertisement = _advertisementService.Get();
  for (const auto& purchase : closed) {
    // Consume only hands the purchase to the main thread, so the deposit events and the success
    // notice do not wait for the store to confirm the consume.
    Consume(purchase);
    if (advertisement) {
      advertisement->TrackEvent(plugins::AdvertisingEvent::BecomeDepositor, {});
      advertisement->TrackEvent(plugins::AdvertisingEvent::Deposit, {});
    } else {
      PaymentServiceLog().Debug("IAdvertisementService is not registered: no deposit events.");
    }
  }
  NotifyPurchaseSuccessful();
}

std::vector<plugins::Purchase> PaymentService::TryClosePurchases(
    const std::vector<plugins::Purchase>& purchases,
    const std::vector<std::shared_ptr<Transaction>>& transactionsToClose) {
  auto match = MatchPurchases(purchases, transactionsToClose);
  CloseMatched(match.closed);
  // The explicit move avoids a copy, since a member of a local object is not moved implicitly on
  // return.
  return std::move(match.unprocessed);
}

void PaymentService::AddWaitingPurchases(const std::vector<plugins::Purchase>& purchases) {
  PaymentServiceLog().DebugFormat("Add waiting purchases [Count={0}]. \n WaitingPurchases = [{1}]",
                                  purchases.size(), PurchaseExtensions::ToLogString(purchases));
  std::lock_guard lock(_waitingPurchasesLock);
  for (const auto& purchase : purchases) {
    // The list grows inside the loop, so a duplicate within the same call is caught as well as one
    // already waiting. A purchase without an order id is always appended.
    const bool waiting = std::any_of(
        _waitingPurchases.begin(), _waitingPurchases.end(), [&](const plugins::Purchase& held) {
          return PurchaseExtensions::OrderEquals(held, purchase.OrderId);
        });
    if (!waiting) _waitingPurchases.push_back(purchase);
  }
}

void PaymentService::TryCloseWaitingPurchases(
    const std::vector<std::shared_ptr<Transaction>>& transactions) {
  PaymentServiceLog().Debug("Try close waiting purchases.");
  std::vector<plugins::Purchase> closed;
  {
    // Only the matching under the lock: the consumes and the notice follow without it.
    std::lock_guard lock(_waitingPurchasesLock);
    if (_waitingPurchases.empty()) return;
    PaymentServiceLog().DebugFormat("Waiting purchases [Count={0}].\nWaitingPurchases = [{1}]",
                                    _waitingPurchases.size(),
                                    PurchaseExtensions::ToLogString(_waitingPurchases));
    auto match = MatchPurchases(_waitingPurchases, transactions);
    // The match works on its own copy of the list, so assigning the remainder back is sound.
    // Finding and removing happen under one lock, so two threads with the same transaction cannot
    // both close a purchase.
    _waitingPurchases = std::move(match.unprocessed);
    closed = std::move(match.closed);
  }
  CloseMatched(closed);
}

std::vector<plugins::Purchase> PaymentService::WaitingPurchases() const {
  std::lock_guard lock(_waitingPurchasesLock);
  return _waitingPurchases;
}

void PaymentService::Consume(const plugins::Purchase& purchase) {
  // The purchase is captured by value: the caller's reference may point into _pendingPurchases,
  // and ConsumeNext erases entries from that list.
  OnMainThread("PaymentService.Consume", [purchase](PaymentService& self) {
    const auto same = [&purchase](const plugins::Purchase& other) {
      return PurchaseExtensions::OrderEquals(other, purchase.OrderId);
    };
    // Looks at the consume in flight as well as the finished ones, because ConsumeNext has already
    // taken that purchase off the queue and the queue search below would miss it.
    const bool consumed = (self._consuming && same(*self._consuming)) ||
                          std::any_of(self._consumedOrderIds.begin(), self._consumedOrderIds.end(),
                                      [&purchase](const std::optional<std::string>& orderId) {
                                        return PurchaseExtensions::OrderEquals(purchase, orderId);
                                      });
    {
      // The scope ends before ConsumeNext is called, since that method takes the same
      // non-recursive mutex and would deadlock.
      std::lock_guard lock(self._consumeQueueLock);
      if (consumed || std::any_of(self._consumeQueue.begin(), self._consumeQueue.end(), same)) {
        PaymentServiceLog().DebugFormat("Consume of [ProductId={0}] skipped: consumed already.",
                                        purchase.ProductId.value_or(std::string()));
        return;
      }
      self._consumeQueue.push_back(purchase);
    }
    // While a store operation is under way the purchase waits for its end.
    if (self.IsBusy() || self._plugin->LastOperationInProgress()) return;
    self.ConsumeNext();
  });
}

bool PaymentService::HasQueuedConsumes() const {
  std::lock_guard lock(_consumeQueueLock);
  return !_consumeQueue.empty();
}

void PaymentService::ConsumeWhenIdle() {
  if (!HasQueuedConsumes() || IsBusy() || _plugin->LastOperationInProgress()) return;
  OnMainThread("PaymentsService.ConsumeNext", [](PaymentService& self) {
    // The flag is tested again because the body may run later than the check above, and another
    // operation may have started in between.
    if (!self.IsBusy()) self.ConsumeNext();
  });
}

void PaymentService::ConsumeNext() {
  // Set even before the queue is read; when called after a successful consume the flag is still
  // set, so there is no idle gap between two consumes.
  SetIsBusy(true);
  std::optional<plugins::Purchase> next;
  {
    std::lock_guard lock(_consumeQueueLock);
    if (!_consumeQueue.empty()) {
      next = std::move(_consumeQueue.front());
      _consumeQueue.pop_front();
    }
  }
  if (!next) {
    // This is where a run of successful consumes ends: OnConsumeSuccess leaves the flag set and
    // relies on this branch to release it once the queue is empty.
    SetIsBusy(false);
    return;
  }
  const std::string productId = next->ProductId.value_or(std::string());
  PaymentServiceLog().InfoFormat("Consume item [ProductId={0}]", productId);
  // Recorded before the plugin call so that an answer arriving during the call finds it, and so
  // that Consume recognises a repeat of the same order.
  _consuming = *next;
  if (_pendingPurchases) {
    // Compares product ids, not order ids, matching what ConsumeItem is given: every pending entry
    // of that product leaves the list, and missing ids compare as empty strings.
    std::erase_if(*_pendingPurchases, [&](const plugins::Purchase& pending) {
      return pending.ProductId.value_or(std::string()) == productId;
    });
  }
  try {
    _plugin->ConsumeItem(productId);
  } catch (...) {
    PaymentServiceLog().Error("Failed to consume item", std::current_exception());
    // No store answer comes for a call that threw.
    _consuming.reset();
    SetIsBusy(false);
    ConsumeWhenIdle();
  }
}

void PaymentService::NotifyPurchaseStarted() {
  Enqueue(std::make_shared<PurchaseStartedNotification>());
}

void PaymentService::NotifyPurchaseSuccessful() {
  Enqueue(std::make_shared<PurchaseSuccessfulNotification>());
}

void PaymentService::Enqueue(std::shared_ptr<const IGameNotification> notification) {
  if (auto notifications = _notifications.Get()) notifications->Enqueue(std::move(notification));
}

void PaymentService::CloseAllTransactionWithoutProcessing() {
  // The busy flag and the store are checked only when something is pending, which avoids the error
  // log of CanMakePurchases on an empty list.
  if (!_pendingPurchases || _pendingPurchases->empty() || !CanMakePurchases()) return;
  Consume(_pendingPurchases->front());
}

void PaymentService::HandleError(const plugins::PaymentError& error) {
  // The failure is wrapped without being thrown, because the error service takes an exception
  // pointer; the plugin's own exception travels inside the BillingException.
  auto failure = std::make_exception_ptr(
      BillingException(static_cast<int32_t>(error.Code),
                       plugins::ToString(error.Code) + error.Message, error.Exception));
  if (auto errors = _errorService.Get()) {
    errors->Handle(core::ErrorSource::Billing("Payment"), failure,
                   core::ErrorHandlePolicy::Default);
  }
}

void PaymentService::ProcessPurchases(const std::vector<plugins::Purchase>& purchases,
                                      bool blockUi) {
  try {
    auto cmd = std::make_shared<ProcessPaymentCmd>(purchases, _plugin->GetReceipt());
    if (blockUi) {
      // Held weakly by both callbacks, so a command that outlives the UI service neither keeps it
      // alive nor calls into it after its end.
      std::weak_ptr<core::IBlockUiService> weakBlocker = _blockUiService.Get();
      cmd->IfStarting([weakBlocker] {
           if (auto blocker = weakBlocker.lock()) blocker->BlockUi();
         })
          .IfFinished([weakBlocker] {
            if (auto blocker = weakBlocker.lock()) blocker->UnblockUi();
          });
    }
    cmd->Execute();
  } catch (...) {
    // Construction, reading the receipt and a throw from Execute all end here, so the callback
    // that called this still goes on to its ConsumeWhenIdle.
    PaymentServiceLog().Error("Failed to process purchases", std::current_exception());
  }
}

void PaymentService::RetryLoadStoreLater() {
  // Empty only once the service is uninitialised.
  const auto timers = _timers.Get();
  if (!timers) return;
  // Dropping the earlier timer first leaves at most one retry scheduled, however many failures
  // arrive.
  if (_retryTimer) _retryTimer->Dispose();
  std::weak_ptr<PaymentService> weakSelf =
      std::static_pointer_cast<PaymentService>(shared_from_this());
  _retryTimer = timers->Create(
      [weakSelf](core::ITimer& /*timer*/) {
        if (auto self = weakSelf.lock()) {
          // The price list is read when the timer fires, not when it is set, so a list received in
          // the meantime is the one loaded.
          self->OnMainThread("PaymentsService.TryLoadStore",
                             [](PaymentService& service) { service.LoadStore(service._prices); });
        }
      },
      kStoreLoadRetryDelay, base::Ticks(0));
}

void PaymentService::OnMainThread(std::string_view tag, std::function<void(PaymentService&)> body) {
  const auto events = _mainThreadEvents.Get();
  if (!events) {
    PaymentServiceLog().WarnFormat("{0}: the service is not initialized; dropped.", tag);
    return;
  }
  // The queued body does not extend the service's life; if the service is gone by then, the body
  // is skipped. While it runs, the locked pointer keeps the service alive.
  std::weak_ptr<PaymentService> weakSelf =
      std::static_pointer_cast<PaymentService>(shared_from_this());
  events->DispatchOrEnqueue(tag, [weakSelf, body = std::move(body)] {
    if (auto self = weakSelf.lock()) body(*self);
  });
}

// The store's answers.

void PaymentService::OnInitCompleteSuccess() {
  OnMainThread("PaymentService.OnInitCompleteSuccess",
               [](PaymentService& /*self*/) { PaymentServiceLog().Info("OnInitCompleteSuccess"); });
}

void PaymentService::OnInitFailed(const plugins::PaymentError& error) {
  OnMainThread("PaymentService.OnInitFailed", [error](PaymentService& self) {
    self.SetIsBusy(false);
    self.HandleError(error);
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnStoreProductsLoadSuccess(
    const std::optional<std::vector<plugins::Product>>& products) {
  OnMainThread("PaymentService.OnStoreProductsLoadSuccess", [products](PaymentService& self) {
    PaymentServiceLog().InfoFormat("Products load success: [ProductsCount={0}]",
                                   products ? products->size() : 0);
    self.SetIsBusy(false);
    // A null product list leaves the prices untouched, whereas an empty one matches nothing and so
    // removes every price.
    if (!products || !self._prices) return;
    auto& prices = *self._prices;
    // Walks from the end because an erase shifts only later entries, which are already done: three
    // prices are visited as 2, 1, 0. Testing before the decrement keeps the unsigned index from
    // wrapping, and an empty list skips the loop.
    for (auto i = prices.size(); i-- > 0;) {
      auto& price = prices[i];
      auto found = std::find_if(products->begin(), products->end(), [&](const auto& product) {
        return product.Sku && price.IapProductSku && *product.Sku == *price.IapProductSku;
      });
      if (found == products->end()) {
        prices.erase(prices.begin() + static_cast<std::ptrdiff_t>(i));
        // After the erase the price reference is no longer valid for this entry, so the loop must
        // move on before the writes below.
        continue;
      }
      price.NativePrice = found->Price;
      price.PriceCurrencyCode = found->PriceCurrencyCode;
    }
  });
}

void PaymentService::OnStorePurchasesLoadSuccess(
    const std::optional<std::vector<plugins::Purchase>>& purchases) {
  OnMainThread("PaymentService.OnStorePurchasesLoadSuccess", [purchases](PaymentService& self) {
    PaymentServiceLog().InfoFormat("Purchases load success: [Purchases={0}]",
                                   purchases ? purchases->size() : 0);
    // Cleared before the rest of the body, because ConsumeWhenIdle returns at once while the flag
    // is set.
    self.SetIsBusy(false);
    // Replaces the whole list, so a null answer also discards what an earlier load had left
    // pending.
    self._pendingPurchases = purchases;
    if (self._pendingPurchases && !self._pendingPurchases->empty()) {
      PaymentServiceLog().InfoFormat("Process unconsumed purchase [Count={0}], \n Purchases: [{1}]",
                                     self._pendingPurchases->size(),
                                     PurchaseExtensions::ToLogString(*self._pendingPurchases));
      // Runs without blocking the UI, unlike the purchases in OnPurchasesSuccess.
      self.ProcessPurchases(*self._pendingPurchases, false);
    }
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnStoreLoadFailed(const plugins::PaymentError& error) {
  OnMainThread("PaymentService.OnStoreLoadFailed", [error](PaymentService& self) {
    // Holds the number of earlier failures, excluding this one. The first and second failures (0
    // and 1) are reported, the third to fifth (2 to 4) each schedule a retry, and from the sixth
    // on, with three retries used, they are reported again.
    const int32_t failures = self._retryToLoadStore++;
    // Every failure ends the load: the busy flag never stays set for a retry.
    self.SetIsBusy(false);
    if (failures <= RetriesToLoadStoreLimit || self._storeLoadRetries >= kMaxStoreLoadRetries) {
      self.HandleError(error);
    } else {
      ++self._storeLoadRetries;
      const std::string code = plugins::ToString(error.Code);
      PaymentServiceLog().WarnFormat(
          "Load store failed: [Code={0}] [ErrorCode={1}] [Message={2}]. Retry #{3}.", code, code,
          error.Message, self._retryToLoadStore);
      self.RetryLoadStoreLater();
    }
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnPurchasesSuccess(
    const std::optional<std::vector<plugins::Purchase>>& purchases) {
  OnMainThread("PaymentService.OnPurchasesSuccess", [purchases](PaymentService& self) {
    self.SetIsBusy(false);
    if (!purchases) {
      // The paid purchase could not be read: the next load returns it as pending.
      PaymentServiceLog().Warn("Purchase success without a readable purchase: loading the store.");
      // The flag was cleared above; otherwise LoadStore would refuse. The load may set it again,
      // in which case the ConsumeWhenIdle below does nothing and the load's answer drains the
      // queue.
      self.LoadStore(self._prices);
      self.ConsumeWhenIdle();
      return;
    }
    PaymentServiceLog().DebugFormat("Purchases success [Count={0}]. \n SuccessPurchases = [{1}]",
                                    purchases->size(), PurchaseExtensions::ToLogString(*purchases));
    self.ProcessPurchases(*purchases, true);
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnPurchaseFailed(const plugins::PaymentError& error) {
  OnMainThread("PaymentService.OnPurchaseFailed", [error](PaymentService& self) {
    self.SetIsBusy(false);
    PaymentServiceLog().Info("OnPurchaseFailed");
    // The pending purchases are logged because one of them may be the owned item that blocks the
    // sale; the list itself is not changed.
    if (error.Code == plugins::EPaymentErrorCode::InAppItemAlreadyOwned && self._pendingPurchases) {
      for (const auto& pending : *self._pendingPurchases) {
        PaymentServiceLog().ErrorFormat("[UP]. product = [{0}]. DevPayload = [{1}]",
                                        pending.ProductId.value_or(std::string()),
                                        pending.DeveloperPayload.value_or(std::string()));
      }
    }
    self.HandleError(error);
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnConsumeSuccess() {
  OnMainThread("PaymentService.OnConsumeSuccess", [](PaymentService& self) {
    PaymentServiceLog().Info("Consume success");
    // The id is recorded before the slot is emptied, so a later Consume of the same order is
    // skipped. The busy flag stays set on purpose: a Consume arriving before the next step only
    // joins the queue.
    if (self._consuming) self._consumedOrderIds.push_back(self._consuming->OrderId);
    self._consuming.reset();
    self.OnMainThread("PaymentsService.ConsumeNext",
                      [](PaymentService& service) { service.ConsumeNext(); });
  });
}

void PaymentService::OnConsumeFailed(const plugins::PaymentError& error) {
  OnMainThread("PaymentService.OnConsumeFailed", [error](PaymentService& self) {
    self.SetIsBusy(false);
    PaymentServiceLog().Info("OnConsumeFailed");
    // The purchase left the queue when it was handed to the store and is not put back. Its order
    // id is not added to _consumedOrderIds.
    self._consuming.reset();
    self.HandleError(error);
    // The failed purchase is not tried again in this run; the others go on.
    self.ConsumeWhenIdle();
  });
}

void PaymentService::OnErrorOccurred(const plugins::PaymentError& error) {
  OnMainThread("PaymentService.OnErrorOccurred", [error](PaymentService& self) {
    self.SetIsBusy(false);
    // The error does not say which operation it ended, so a consume in flight is given up too;
    // otherwise _consuming would keep making Consume skip that order.
    self._consuming.reset();
    self.HandleError(error);
    self.ConsumeWhenIdle();
  });
}

}  // namespace game
