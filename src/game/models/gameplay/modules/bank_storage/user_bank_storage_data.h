#pragma once

// The player's data part of the bank storage (UserBankStorageData, key "bs" of the player's data):
// the stored goods, in the entry-list form or the older per-type form, the purchased offers, the
// closed reward chests and the visit of the storage tab. It is one of the player's normalizables:
// a purchased offer leaves the storage when its Until comes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_index.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;
struct RewardChestType;

// One stored good.
struct BankItem final {
  int32_t Id = 0;  // the entry's id in the entry-list form; 0 in the per-type form
  BankItemTypeId TypeId{};
  int32_t Count = 0;
  // The share of full durability the item keeps when it goes into the inventory.
  std::optional<double> DurabilityCoefficient;

  // The good's static row, or null.
  std::shared_ptr<const BankItemType> Type(const IStaticDataService& staticData) const;

  void Update(SpUserWrapper& user, BankItem& other);
  // TypeId, Id, Count, DurabilityCoefficient.
  int32_t CalcHash() const;

  JSON_RECORD(BankItem, JF(Id, "i"), JF(TypeId, "t"), JF(Count, "c"),
              JF(DurabilityCoefficient, "d"));
};

// A closed reward chest waiting to be opened.
struct RewardChest final {
  int32_t Id = 0;  // numbered by the bank storage when added
  RewardChestTypeId TypeId{};

  // The chest type's static row; LogicException when it is missing.
  std::shared_ptr<const RewardChestType> Type(const IStaticDataService& staticData) const;
  void Update(SpUserWrapper& user, RewardChest& other);
  // Id, TypeId.
  int32_t CalcHash() const;

  JSON_RECORD(RewardChest, JF(Id, "i"), JF(TypeId, "t"));
};

struct UserBankStorageData final : public INormalizable<IGameplayModel> {
  using ItemMap = base::Dictionary<BankItemTypeId, std::shared_ptr<BankItem>>;

  int32_t NextBankItemId = 1;  // the id the next new entry of the list gets
  std::optional<std::vector<std::shared_ptr<BankItem>>> NewBankItems;  // one entry per id
  std::optional<ItemMap> Items;                                        // one entry per type
  int64_t LastPurchasedOfferId = 0;
  std::optional<std::vector<std::shared_ptr<PurchasedOffer>>> PurchasedOffers;
  int32_t LastChestId = 0;
  std::optional<std::vector<std::shared_ptr<RewardChest>>> Chests;
  bool Visited = false;  // the storage tab has been visited

  // The counters and Visited are copied; the offers, the entries and the chests are merged by id,
  // the per-type map by key (an absent incoming collection keeps the held one). Queues
  // BankStorageWrapper.OnChanged.
  void Update(SpUserWrapper& user, UserBankStorageData& other);
  // NextBankItemId, NewBankItems, Items, LastPurchasedOfferId, Visited, PurchasedOffers,
  // LastChestId, Chests.
  int32_t CalcHash() const;

  // The entry list's first entry of the type, or with the id, through the list's index; null when
  // there is none or no list.
  std::shared_ptr<BankItem> FirstNewBankItem(BankItemTypeId typeId) const;
  std::shared_ptr<BankItem> FirstNewBankItem(int32_t id) const;
  // Called by whoever edits NewBankItems: after an entry was appended at its end, and before any
  // other change of the list or of an entry's id or type (the index is rebuilt at the next lookup).
  // A change of counts needs neither.
  void NewBankItemAppended();
  void NewBankItemsChanged() { _newBankItemsIndex.Invalidate(); }

  // The expiry of the purchased offer with the earliest Until at or before `time` (the first in
  // list order on equal times); null when none is due.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserBankStorageData, JF(NextBankItemId, "n"), JF(NewBankItems, "b"),
                   JF(Items, "i"), JF(LastPurchasedOfferId, "l"), JF(PurchasedOffers, "o"),
                   JF(LastChestId, "ci"), JF(Chests, "c"), JF(Visited, "v"));

 private:
  BankItemIndex _newBankItemsIndex;  // of NewBankItems; not part of the record
};

}  // namespace game
