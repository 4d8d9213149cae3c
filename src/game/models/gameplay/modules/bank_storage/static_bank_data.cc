/*
 * Indexes the non-null bank rows by id; Item() reads only that index, so later changes to Items
 * stay unseen until Cache() runs again.
 */
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"

#include <exception>
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticBankData);

namespace game {

void StaticBankData::Cache() {
  _items.Clear();
  try {
    for (const auto& item : Items) {
      if (item) _items.Add(static_cast<int32_t>(item->Id), item);
    }
  } catch (...) {
    // Otherwise the rows added before the duplicate would stay findable.
    _items.Clear();
    throw;
  }
}

std::shared_ptr<const BankItemType> StaticBankData::Item(BankItemTypeId typeId) const {
  std::shared_ptr<const BankItemType> item;
  _items.TryGetValue(static_cast<int32_t>(typeId), item);
  return item;
}

}  // namespace game
