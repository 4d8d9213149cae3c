/*
 * Logs the commands sent to the store as text and answers the questions from public fields; the
 * questions themselves leave no entry in the log. No store answer comes by itself: a purchase is
 * only written down, and the test then calls the processor that Initialize stored. The log and the
 * processor share one mutex.
 */
#pragma once

// A store plugin that records every call the payment service makes, in order ("LoadStore(a;b)",
// "PurchaseItem(sku|payload|hash)", "ConsumeItem(sku)"), answers the questions as the test sets
// them, and lets the test deliver the store's answers through Processor(). Any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/payments/payments_plugin.h"

namespace plugins::test {

class RecordingPaymentsPlugin final : public IPaymentsPlugin {
 public:
  void Initialize(std::weak_ptr<IPaymentEventsProcessor> processor) override {
    std::lock_guard lock(_mutex);
    // Held weakly, so the plugin does not keep the processor alive or form an ownership cycle with
    // it.
    _processor = std::move(processor);
    _calls.emplace_back("Initialize");
  }
  bool CanMakePurchases() override { return canMakePurchases; }
  bool LastOperationInProgress() override { return lastOperationInProgress; }
  void LoadStore(const std::vector<std::string>& productIdentifiers) override {
    std::string joined;
    // The separator is added only once something has been joined, so {"a", "b"} gives "a;b", and
    // an empty list is logged as "LoadStore()".
    for (const auto& id : productIdentifiers) joined += (joined.empty() ? "" : ";") + id;
    Record("LoadStore(" + joined + ")");
  }
  void PurchaseItem(const std::string& productId, const std::string& payload,
                    const std::string& hash) override {
    Record("PurchaseItem(" + productId + "|" + payload + "|" + hash + ")");
  }
  void ConsumeItem(const std::string& productId) override {
    // Logged before the throw, so a failing consume still shows up in Calls().
    Record("ConsumeItem(" + productId + ")");
    if (throwOnConsume) throw std::runtime_error("store class failed");
  }
  std::optional<std::string> GetReceipt() override { return receipt; }

  // Null before Initialize and once the processor has been destroyed; otherwise the returned
  // pointer keeps it alive while the test uses it.
  std::shared_ptr<IPaymentEventsProcessor> Processor() const {
    std::lock_guard lock(_mutex);
    return _processor.lock();
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

  bool canMakePurchases = true;
  bool lastOperationInProgress = false;
  bool throwOnConsume = false;
  std::optional<std::string> receipt;

 private:
  // Takes the lock itself, which is why Initialize, already holding it, appends to _calls
  // directly.
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::weak_ptr<IPaymentEventsProcessor> _processor;
  std::vector<std::string> _calls;
};

}  // namespace plugins::test
