/*
 * Builds the lookups by id over the rows that were read and logs each broken level chain once.
 * Cache has to finish before readers call Item or Storage, because the dictionaries have no lock;
 * only the set of logged chains is guarded.
 */
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"

#include <mutex>
#include <unordered_set>

#include "json/record_define.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::StaticInventoryData);

namespace game {

// Held through a shared_ptr because a mutex cannot be copied; copies of the section share one set
// until Cache gives one of them its own.
struct StaticInventoryData::BrokenChains {
  std::mutex mutex;
  std::unordered_set<InventoryItemTypeId> logged;  // guarded by mutex
};

StaticInventoryData::StaticInventoryData() : _brokenChains(std::make_shared<BrokenChains>()) {}

void StaticInventoryData::Cache() {
  _items.Clear();
  _storages.Clear();
  _brokenChains = std::make_shared<BrokenChains>();
  try {
    for (const auto& item : Items) {
      if (item) _items.Add(static_cast<int32_t>(item->Id), item);
    }
    for (const auto& storage : Storages) {
      if (storage) _storages.Add(static_cast<int32_t>(storage->Id), storage);
    }
  } catch (...) {
    // With row ids 4, 9, 4 the third Add fails when two rows are already in, so the half-built
    // lookups are emptied before the exception goes on.
    _items.Clear();
    _storages.Clear();
    throw;
  }
}

std::shared_ptr<const InventoryItemType> StaticInventoryData::Item(InventoryItemTypeId id) const {
  std::shared_ptr<const InventoryItemType> item;
  _items.TryGetValue(static_cast<int32_t>(id), item);
  return item;
}

std::shared_ptr<const InventoryStorageType> StaticInventoryData::Storage(StorageTypeId id) const {
  std::shared_ptr<const InventoryStorageType> storage;
  _storages.TryGetValue(static_cast<int32_t>(id), storage);
  return storage;
}

void StaticInventoryData::ReportBrokenChain(InventoryItemTypeId startId, InventoryItemTypeId linkId,
                                            bool missing) const {
  {
    // The lock covers only the set and is released before the message is written, so threads do
    // not wait here on the log.
    std::lock_guard lock(_brokenChains->mutex);
    if (!_brokenChains->logged.insert(startId).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("StaticInventoryData");
  if (missing) {
    log.ErrorFormat(
        "The level chain of item '{0}' links to '{1}', which has no row; the walk "
        "stops there.",
        startId, linkId);
  } else {
    log.ErrorFormat("The level chain of item '{0}' comes back to '{1}'; the walk stops there.",
                    startId, linkId);
  }
}

}  // namespace game
