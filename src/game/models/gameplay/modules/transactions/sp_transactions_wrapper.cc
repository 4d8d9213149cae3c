/*
 * Reads the transaction list through the player's record on each call and passes on copies of it,
 * treating a missing record, part or list as empty. After a merge, the writable wrapper filters
 * out refunded entries and gives the rest to the payment service, if one is registered.
 */
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"

#include "game/models/gameplay/user_game_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& TransactionsWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpTransactionsWrapperReadonly");
  return log;
}

}  // namespace

int32_t SpTransactionsWrapperReadonly::Count() const {
  const auto& data = GameData();
  if (!data || !data->TransactionsData || !data->TransactionsData->Transactions) return 0;
  return static_cast<int32_t>(data->TransactionsData->Transactions->size());
}

std::vector<std::shared_ptr<Transaction>> SpTransactionsWrapperReadonly::Enumerate() const {
  const auto& data = GameData();
  if (!data || !data->TransactionsData || !data->TransactionsData->Transactions) return {};
  // Copies the list but shares the records, so a caller can reorder its result without touching
  // the player's data.
  return *data->TransactionsData->Transactions;
}

std::vector<std::shared_ptr<Transaction>> SpTransactionsWrapperReadonly::Enumerate(
    const Predicate& predicate) const {
  std::vector<std::shared_ptr<Transaction>> found;
  for (auto& transaction : Enumerate()) {
    // Moves from the temporary copy, so the stored list keeps its pointers. Null entries are
    // dropped here, though Count() includes them.
    if (transaction && predicate(*transaction)) found.push_back(std::move(transaction));
  }
  return found;
}

void SpTransactionsWrapper::TryProcessTransactions() {
  TransactionsWrapperLog().DebugFormat("Trying to process transactions. [ Count: {0} ]", Count());
  const auto payments = Payments.Get();
  if (!payments) {
    TransactionsWrapperLog().Debug("IPaymentService is not registered: no purchase to close.");
    return;
  }
  payments->TryCloseWaitingPurchases(
      Enumerate([](const Transaction& transaction) { return !transaction.IsRefunded(); }));
}

}  // namespace game
