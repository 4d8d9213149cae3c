#pragma once

// The player's store transactions: the read view counts and lists them, the wrapper hands the
// ones not refunded to the payment service after each merge. The part is read through the
// player's record at every call: a full update may replace it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpTransactionsWrapperReadonly : public UserGameplayWrapper {
 public:
  using Predicate = std::function<bool(const Transaction&)>;

  SpTransactionsWrapperReadonly(IGameplayModel& model, int64_t userId,
                                std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // 0 when the part or its list is absent.
  int32_t Count() const;
  // In list order; empty when the part or its list is absent.
  std::vector<std::shared_ptr<Transaction>> Enumerate() const;
  std::vector<std::shared_ptr<Transaction>> Enumerate(const Predicate& predicate) const;
  std::vector<std::shared_ptr<Transaction>> List() const { return Enumerate(); }
  std::vector<std::shared_ptr<Transaction>> List(const Predicate& predicate) const {
    return Enumerate(predicate);
  }

 protected:
  // Optional until the payment service is registered: without it the transactions close
  // nothing (a debug line says so).
  core::Dep<IPaymentService> Payments{ServiceHandle(), /*required=*/false};
};

class SpTransactionsWrapper : public SpTransactionsWrapperReadonly {
 public:
  using SpTransactionsWrapperReadonly::SpTransactionsWrapperReadonly;

  // Hands the transactions that are not refunded to the payment service, to close waiting store
  // purchases.
  void TryProcessTransactions();
};

}  // namespace game
