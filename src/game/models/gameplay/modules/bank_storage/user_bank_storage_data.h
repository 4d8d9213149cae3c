#pragma once

// The player's data part of the bank storage (UserBankStorageData, a part of UserGameData): the
// stored goods, in the entry-list form or the older per-type form. Its module adds the rest of
// the members (offers, chests, the visit); until then any other members a reply carries are
// skipped when read.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

// One stored good.
struct BankItem final {
  int32_t Id = 0;  // the entry's id in the entry-list form; 0 in the per-type form
  BankItemTypeId TypeId{};
  int32_t Count = 0;
  // The share of full durability the item keeps when it goes into the inventory.
  std::optional<double> DurabilityCoefficient;

  void Update(SpUserWrapper& user, BankItem& other);
  // TypeId, Id, Count, DurabilityCoefficient.
  int32_t CalcHash() const;

  JSON_RECORD(BankItem, JF(Id, "i"), JF(TypeId, "t"), JF(Count, "c"),
              JF(DurabilityCoefficient, "d"));
};

struct UserBankStorageData final {
  using ItemMap = base::Dictionary<BankItemTypeId, std::shared_ptr<BankItem>>;

  int32_t NextBankItemId = 1;  // the id the next new entry of the list gets
  std::optional<std::vector<std::shared_ptr<BankItem>>> NewBankItems;  // one entry per id
  std::optional<ItemMap> Items;                                        // one entry per type

  // The counter is copied; the entries are merged by id, the per-type map by key.
  void Update(SpUserWrapper& user, UserBankStorageData& other);
  // NextBankItemId, NewBankItems, Items.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserBankStorageData, JF(NextBankItemId, "n"), JF(NewBankItems, "b"),
                   JF(Items, "i"));
};

}  // namespace game
