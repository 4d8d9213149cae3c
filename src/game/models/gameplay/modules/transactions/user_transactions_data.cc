/*
 * Merges incoming transaction records into the player's list and computes the hash of a record. A
 * merge consumes the incoming data, then triggers the closing of waiting purchases through the
 * player's wrapper.
 */
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"

#include <utility>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void Transaction::Update(SpUserWrapper& /*user*/, Transaction& other) {
  Id = other.Id;
  // Moved out, so the other record must not be read for these fields afterwards.
  ClientTransactionId = std::move(other.ClientTransactionId);
  LoyaltyProgramInfo = std::move(other.LoyaltyProgramInfo);
  OfferInfo = std::move(other.OfferInfo);
  RefundDate = other.RefundDate;
}

int32_t Transaction::CalcHash() const {
  auto hash = core::Hash::Of(Id).With(ClientTransactionId);
  if (LoyaltyProgramInfo) {
    const int32_t loyalty = core::Hash::Of(LoyaltyProgramInfo->TypeId)
                                .With(LoyaltyProgramInfo->Iteration)
                                .With(LoyaltyProgramInfo->OverduePrize);
    hash = hash.With(loyalty);
  }
  return hash.With(OfferInfo).With(RefundDate);
}

void UserTransactionsData::Update(SpUserWrapper& user, UserTransactionsData& other) {
  UpdatableExtensions::UpdateAll<SpUserWrapper, Transaction>(
      user, Transactions, std::move(other.Transactions),
      [](const Transaction& a, const Transaction& b) { return a.Id == b.Id; });
  // Must follow the merge: the wrapper reads the list back from the player's data, and run earlier
  // it would miss the transactions that have just arrived.
  if (auto* transactions = user.Transactions()) transactions->TryProcessTransactions();
}

}  // namespace game
