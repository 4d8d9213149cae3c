#pragma once

// The bank section of the static data (key "d"): the goods of the bank, with a lookup by id built
// by Cache(). Its module adds the rest of the rows; until then other members are skipped when read.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "json/record.h"

namespace game {

struct StaticBankData final {
  std::vector<std::shared_ptr<BankItemType>> Items;

  // Builds the lookup by id; called once the static data is set, before it is published. Two rows
  // of one id fail with ArgumentException, leaving the lookup empty.
  void Cache();
  // The row of the id, or null; valid once Cache() ran.
  std::shared_ptr<const BankItemType> Item(BankItemTypeId typeId) const;

  JSON_RECORD_DECL(StaticBankData, JF(Items, "i"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const BankItemType>> _items;  // by id
};

}  // namespace game
