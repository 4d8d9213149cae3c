#pragma once

// The player's store transactions.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpTransactionsWrapper : public UserGameplayWrapper {
 public:
  SpTransactionsWrapper(IGameplayModel& model, int64_t userId,
                        std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Hands the transactions that are not refunded to the payment service, to close waiting store
  // purchases. The transactions part carries no transactions yet, so there is nothing to hand.
  void TryProcessTransactions() {}
};

}  // namespace game
