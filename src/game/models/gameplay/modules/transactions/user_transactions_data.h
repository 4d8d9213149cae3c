#pragma once

// The player's data part of the store transactions (UserTransactionsData, key "td" of the
// player's data): the game server's records of the real-money purchases it has credited. The
// client never changes them; each merge hands the ones not refunded to the payment service.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct TransactionLoyaltyProgramInfo final {
  LoyaltyProgramTypeId TypeId = LoyaltyProgramTypeId::Paid;
  int32_t Iteration = 0;
  std::optional<std::vector<std::shared_ptr<OpenedRewardChest>>> GivenPaidChests;
  std::shared_ptr<Resources> OverduePrize;

  JSON_RECORD(TransactionLoyaltyProgramInfo, JF(TypeId, "t"), JF(Iteration, "i"),
              JF(GivenPaidChests, "p"), JF(OverduePrize, "r"));
};

struct TransactionRetentionDayInfo final {
  int32_t Day = 0;
  std::optional<base::DateTime> AvailableSince;
  std::shared_ptr<UnitedPrize> Prize;

  int32_t CalcHash() const { return core::Hash::Of(Day).With(AvailableSince).With(Prize); }

  JSON_RECORD(TransactionRetentionDayInfo, JF(Day, "d"), JF(AvailableSince, "a"), JF(Prize, "p"));
};

struct TransactionOfferPrizeInfo final {
  std::optional<int64_t> PurchasedOfferId;
  std::shared_ptr<UnitedPrize> Guaranteed;
  std::shared_ptr<UnitedPrize> Gacha;
  std::optional<base::Dictionary<int32_t, std::shared_ptr<TransactionRetentionDayInfo>>> Retention;

  int32_t CalcHash() const {
    return core::Hash::Of(PurchasedOfferId).With(Guaranteed).With(Gacha).With(Retention);
  }

  JSON_RECORD(TransactionOfferPrizeInfo, JF(PurchasedOfferId, "i"), JF(Guaranteed, "p"),
              JF(Gacha, "g"), JF(Retention, "r"));
};

struct TransactionOfferInfo final {
  OfferTypeId TypeId{};
  OfferRewardType RewardType = OfferRewardType::Guaranteed;
  std::optional<std::vector<std::shared_ptr<TransactionOfferPrizeInfo>>> Prizes;
  std::shared_ptr<Resources> Overdue;
  std::optional<std::string> Name;
  std::optional<BankTab> OpenedInTab;

  int32_t CalcHash() const {
    return core::Hash::Of(TypeId)
        .With(RewardType)
        .With(Prizes)
        .With(Overdue)
        .With(Name)
        .With(OpenedInTab);
  }

  JSON_RECORD(TransactionOfferInfo, JF(TypeId, "i"), JF(RewardType, "w"), JF(Prizes, "p"),
              JF(Overdue, "r"), JF(Name, "j"), JF(OpenedInTab, "t"));
};

struct Transaction final {
  int32_t Id = 0;
  // The store order id of the purchase.
  std::optional<std::string> ClientTransactionId;
  std::shared_ptr<TransactionLoyaltyProgramInfo> LoyaltyProgramInfo;
  std::shared_ptr<TransactionOfferInfo> OfferInfo;
  std::optional<base::DateTime> RefundDate;

  bool IsRefunded() const { return RefundDate.has_value(); }

  // Takes every field of the other record; the info records as they are.
  void Update(SpUserWrapper& user, Transaction& other);
  // The loyalty info has no hash of its own: a present one enters by its program, iteration and
  // overdue prize, so the hash is the same for equal records.
  int32_t CalcHash() const;

  JSON_RECORD(Transaction, JF(Id, "i"), JF(ClientTransactionId, "c"), JF(LoyaltyProgramInfo, "l"),
              JF(OfferInfo, "o"), JF(RefundDate, "r"));
};

struct UserTransactionsData final {
  std::optional<std::vector<std::shared_ptr<Transaction>>> Transactions;

  // Merges the list by Id (an absent incoming list changes nothing), then hands the transactions
  // to the payment service through the player's transactions wrapper, once.
  void Update(SpUserWrapper& user, UserTransactionsData& other);
  int32_t CalcHash() const { return core::Hash::Of(Transactions); }

  JSON_RECORD(UserTransactionsData, JF(Transactions, "t"));
};

}  // namespace game
