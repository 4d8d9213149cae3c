#pragma once

// An IPaymentService that records what the model hands it: the billing data of each sign-in
// and the transactions of each merge, in order. Thread-safe.

#include <memory>
#include <mutex>
#include <vector>

#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"

namespace game::test {

class RecordingPaymentService final : public IPaymentService {
 public:
  void SetBillingData(std::shared_ptr<const ClientBillingData> data) override {
    std::lock_guard lock(_mutex);
    _billingData.push_back(std::move(data));
  }
  void TryCloseWaitingPurchases(
      const std::vector<std::shared_ptr<Transaction>>& transactions) override {
    std::lock_guard lock(_mutex);
    _closings.push_back(transactions);
  }

  // The billing data of each SetBillingData, none kept as null.
  std::vector<std::shared_ptr<const ClientBillingData>> BillingData() const {
    std::lock_guard lock(_mutex);
    return _billingData;
  }
  // The transactions of each TryCloseWaitingPurchases.
  std::vector<std::vector<std::shared_ptr<Transaction>>> Closings() const {
    std::lock_guard lock(_mutex);
    return _closings;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<const ClientBillingData>> _billingData;
  std::vector<std::vector<std::shared_ptr<Transaction>>> _closings;
};

}  // namespace game::test
