#pragma once

// The static-data section of the inventory (key "i"): every item type and storage type, with
// lookups by id built by Cache(). Filled once (read, then Cache()) before the static data service
// publishes it; after that only read, from any thread, without locks (but the log of broken level
// chains, which has its own).

#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "json/record.h"

namespace game {

struct StaticInventoryData final {
  std::vector<std::shared_ptr<InventoryItemType>> Items;
  std::vector<std::shared_ptr<InventoryStorageType>> Storages;

  StaticInventoryData();

  // Builds the lookups by id; called once the static data is set, before it is published. Two
  // rows of one id fail with ArgumentException, leaving both lookups empty.
  void Cache();
  // The rows of the ids, or null; valid once Cache() ran.
  std::shared_ptr<const InventoryItemType> Item(InventoryItemTypeId id) const;
  std::shared_ptr<const InventoryStorageType> Storage(StorageTypeId id) const;

  // Logs, once per start row and per static data set, that the level chain from `startId` ends
  // at `linkId`: a link to a row that is missing or that the walk already passed.
  void ReportBrokenChain(InventoryItemTypeId startId, InventoryItemTypeId linkId,
                         bool missing) const;

  JSON_RECORD_DECL(StaticInventoryData, JF(Items, "i"), JF(Storages, "s"));

 private:
  struct BrokenChains;

  base::Dictionary<int32_t, std::shared_ptr<const InventoryItemType>> _items;        // by Id
  base::Dictionary<int32_t, std::shared_ptr<const InventoryStorageType>> _storages;  // by Id
  std::shared_ptr<BrokenChains> _brokenChains;  // the start rows already logged; made anew by Cache
};

}  // namespace game
