/*
 * Merges incoming transaction lists into a player's held data and checks both the resulting list
 * and what reaches the payment service. A merge goes through UserGameData::Update, after which the
 * transactions wrapper shows the new list and a recording payment service has noted the ids handed
 * to it. The service must sit in its slot before the player's modules are created, so the shared
 * setup relies on its member order. The remaining tests cover merging without a payment service,
 * filtering, and reading and hashing the records.
 */
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Journals the ids each hand-over carried, as "1,3".
class RecordingTransactionsPayments final : public IPaymentService {
 public:
  // Holds one entry per call. A call with no transactions leaves an empty string, which is
  // different from no call and so from no entry.
  std::vector<std::string> handed;

  void SetBillingData(std::shared_ptr<const ClientBillingData> /*data*/) override {}
  void TryCloseWaitingPurchases(
      const std::vector<std::shared_ptr<Transaction>>& transactions) override {
    std::string ids;
    for (const auto& transaction : transactions) {
      if (!ids.empty()) ids += ",";
      ids += std::to_string(transaction->Id);
    }
    handed.push_back(ids);
  }
};

std::shared_ptr<Transaction> MakeTransaction(int32_t id, std::string orderId,
                                             bool refunded = false) {
  auto transaction = std::make_shared<Transaction>();
  transaction->Id = id;
  transaction->ClientTransactionId = std::move(orderId);
  // The date itself is not compared in these tests. Having one is what makes a transaction
  // refunded, and the others leave the field empty.
  if (refunded) transaction->RefundDate = base::DateTime(2026, 12, 30, 8, 0, 0);
  return transaction;
}

std::shared_ptr<UserTransactionsData> MakeTransactionsPart(
    std::vector<std::shared_ptr<Transaction>> transactions) {
  auto part = std::make_shared<UserTransactionsData>();
  part->Transactions = std::move(transactions);
  return part;
}

// The payment service's slot filled before the player's modules pull it.
struct TransactionsBed {
  std::shared_ptr<RecordingTransactionsPayments> payments =
      std::make_shared<RecordingTransactionsPayments>();
  // Built after payments, which it registers, and before bed, whose modules look the service up.
  // Moving it below bed would leave the wrapper without a payment service.
  core::test::ScopedService<IPaymentService> slot{payments};
  test::ModulesUserBed bed;

  SpTransactionsWrapper& Wrapper() { return *bed.user->Transactions(); }
  // Wraps the part in an otherwise empty UserGameData. A null argument therefore stands for an
  // update that does not contain the part.
  void Merge(std::shared_ptr<UserTransactionsData> incoming) {
    UserGameData other;
    other.TransactionsData = std::move(incoming);
    bed.data->Update(*bed.user, other);
  }
};

TEST(UserTransactionsDataTest, AMergeKeepsMatchedRecordsByIdDropsTheRestAndHandsOverOnce) {
  TransactionsBed t;
  // Assigned directly and not merged, so this setup makes no entry in the journal.
  t.bed.data->TransactionsData =
      MakeTransactionsPart({MakeTransaction(1, "GPA.1"), MakeTransaction(2, "GPA.2")});
  // Holds the record with id 2, at index 1, so that its identity can be compared after the merge.
  const auto kept = t.bed.data->TransactionsData->Transactions->at(1);
  // Gives the held record something the incoming one lacks, to show that a missing value
  // overwrites a present one.
  kept->OfferInfo = std::make_shared<TransactionOfferInfo>();

  // Held are 1 and 2, sent are 2, 3 and 4. So 1 is dropped, 2 is updated in place, 3 and 4 are
  // added, and the list follows the order sent.
  t.Merge(MakeTransactionsPart({MakeTransaction(2, "GPA.2b"),
                                MakeTransaction(3, "GPA.3", /*refunded=*/true),
                                MakeTransaction(4, "GPA.4")}));

  const auto list = t.Wrapper().List();
  ASSERT_EQ(list.size(), 3U);
  EXPECT_EQ(list[0], kept);  // the held record, updated in place
  EXPECT_EQ(kept->ClientTransactionId, "GPA.2b");
  EXPECT_EQ(kept->OfferInfo, nullptr);  // taken as sent: none
  EXPECT_EQ(list[1]->Id, 3);
  EXPECT_EQ(list[2]->Id, 4);
  EXPECT_EQ(t.Wrapper().Count(), 3);
  // The refunded transaction counts but is never handed on.
  EXPECT_THAT(t.payments->handed, ElementsAre("2,4"));
}

TEST(UserTransactionsDataTest, EachWayThePartChangesHandsOverExactlyOnce) {
  TransactionsBed t;
  t.Merge(MakeTransactionsPart({MakeTransaction(5, "GPA.5")}));  // where none was held
  EXPECT_THAT(t.payments->handed, ElementsAre("5"));

  // The part is present but its list is not set, which is not the same as an empty list. The held
  // transaction 5 stays and is handed over a second time.
  t.Merge(std::make_shared<UserTransactionsData>());  // no list: the held one stays
  EXPECT_THAT(t.payments->handed, ElementsAre("5", "5"));
  EXPECT_EQ(t.Wrapper().Count(), 1);

  t.Merge(nullptr);  // a full update without the part drops it
  // The third entry is empty: dropping the part still calls the service, with nothing in the list.
  EXPECT_THAT(t.payments->handed, ElementsAre("5", "5", ""));
  EXPECT_EQ(t.Wrapper().Count(), 0);
  EXPECT_THAT(t.Wrapper().Enumerate(), IsEmpty());

  t.Merge(nullptr);  // still none: nothing changed, nothing handed
  EXPECT_THAT(t.payments->handed, ElementsAre("5", "5", ""));
}

TEST(UserTransactionsDataTest, WithoutThePaymentServiceAMergeClosesNothing) {
  // Uses the plain bed with no payment slot filled. The merge must still complete and keep the
  // transaction.
  test::ModulesUserBed bed;
  UserGameData other;
  other.TransactionsData = MakeTransactionsPart({MakeTransaction(1, "GPA.1")});
  bed.data->Update(*bed.user, other);
  EXPECT_EQ(bed.user->Transactions()->Count(), 1);
}

TEST(UserTransactionsDataTest, PredicatesFilterInListOrder) {
  TransactionsBed t;
  t.bed.data->TransactionsData = MakeTransactionsPart(
      {MakeTransaction(1, "a", true), MakeTransaction(2, "b"), MakeTransaction(3, "c", true)});
  const auto refunded = t.Wrapper().Enumerate([](const Transaction& x) { return x.IsRefunded(); });
  ASSERT_EQ(refunded.size(), 2U);
  EXPECT_EQ(refunded[0]->Id, 1);
  EXPECT_EQ(refunded[1]->Id, 3);
}

TEST(UserTransactionsDataTest, RecordsReadTheirKeysAndHashEveryField) {
  // The same short key means different things by level: "i" is the transaction's id, the loyalty
  // iteration 2 and, inside "p", the purchased offer 77.
  const auto part = json::FromJsonStr<UserTransactionsData>(
      R"({"t":[{"i":9,"c":"GPA.9","r":1798617600000,)"
      R"("l":{"t":3,"i":2,"r":{"g":5}},"o":{"i":1,"w":0,"j":"Starter","t":100,)"
      R"("p":[{"i":77,"r":{"1":{"d":1}}}]}}]})");
  ASSERT_TRUE(part && part->Transactions);
  const auto& transaction = *part->Transactions->at(0);
  EXPECT_EQ(transaction.Id, 9);
  EXPECT_EQ(transaction.ClientTransactionId, "GPA.9");
  EXPECT_TRUE(transaction.IsRefunded());
  ASSERT_NE(transaction.LoyaltyProgramInfo, nullptr);
  EXPECT_EQ(transaction.LoyaltyProgramInfo->Iteration, 2);
  ASSERT_NE(transaction.OfferInfo, nullptr);
  EXPECT_EQ(transaction.OfferInfo->Name, "Starter");
  EXPECT_EQ(transaction.OfferInfo->OpenedInTab, BankTab::Crystals);
  EXPECT_EQ(transaction.OfferInfo->Prizes->at(0)->PurchasedOfferId, 77);

  // Equal records hash alike; each field changes the hash.
  const auto copy = json::FromJsonStr<UserTransactionsData>(json::ToJsonStr(*part));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->CalcHash(), part->CalcHash());
  const int32_t before = transaction.CalcHash();
  auto changed = *part->Transactions->at(0);
  // Copying a transaction copies only the pointer to its loyalty record. Without a record of its
  // own, the change to 3 would reach the original too, and the later copies taken from it would
  // differ from the start for the wrong reason.
  changed.LoyaltyProgramInfo =
      std::make_shared<TransactionLoyaltyProgramInfo>(*transaction.LoyaltyProgramInfo);
  changed.LoyaltyProgramInfo->Iteration = 3;
  EXPECT_NE(changed.CalcHash(), before);
  // Starts again from the original, so that one field at a time differs from the hash taken
  // before.
  changed = *part->Transactions->at(0);
  changed.RefundDate.reset();
  EXPECT_NE(changed.CalcHash(), before);
  changed = *part->Transactions->at(0);
  changed.ClientTransactionId = "GPA.10";
  EXPECT_NE(changed.CalcHash(), before);
}

}  // namespace
}  // namespace game
