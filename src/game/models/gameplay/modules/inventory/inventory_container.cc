/*
 * Adds storages to a container and merges another copy of the container into the held one. The
 * full merge first brings the data up to date, then goes through the user's containers to the
 * matching wrapper, so cached storage wrappers follow the data. A container without a wrapper is
 * still merged, but nothing is notified.
 */
#include "game/models/gameplay/modules/inventory/inventory_container.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::InventoryContainer);

namespace game {

std::shared_ptr<InventoryStorage> InventoryContainer::NewStorage(StorageTypeId typeId) {
  // Checked before New, so a failing call leaves the counter and the map as they were.
  if (Storages.ContainsKey(NextStorageId)) {
    throw base::InvalidOperationException(
        base::Format("Storages of inventory '{0}' already hold the id {1}.", Id, NextStorageId));
  }
  std::shared_ptr<InventoryStorage> storage = InventoryStorage::New(*this, typeId);
  Storages.Add(storage->Id, storage);
  return storage;
}

std::vector<int32_t> InventoryContainer::UpdateStorages(SpUserWrapper& user,
                                                        InventoryContainer& other) {
  Id = other.Id;
  NextStorageId = other.NextStorageId;
  std::vector<int32_t> removed;
  // A copy of the keys, because the loop removes entries from the map it would otherwise be
  // iterating.
  const std::vector<int32_t> keys(Storages.Keys().begin(), Storages.Keys().end());
  for (const int32_t key : keys) {
    std::shared_ptr<InventoryStorage> incoming;
    if (other.Storages.TryGetValue(key, incoming)) {
      std::shared_ptr<InventoryStorage>& held = Storages[key];
      if (held && incoming) {
        held->Update(user, *incoming);
      } else {
        // With a null on either side there is nothing to merge, so the incoming pointer takes the
        // place, even when it is the null one.
        held = std::move(incoming);
      }
    } else {
      Storages.Remove(key);
      removed.push_back(key);
    }
  }
  for (const auto& [key, storage] : other.Storages) {
    if (!Storages.ContainsKey(key)) Storages.Add(key, storage);
  }
  return removed;
}

void InventoryContainer::Update(SpUserWrapper& user, InventoryContainer& other) {
  // Has to come before the lookup: it copies Id, and One(Id) then searches by the merged id.
  const std::vector<int32_t> removed = UpdateStorages(user, other);
  SpInventoriesWrapper* inventories = user.Inventories();
  InventoryWrapper* wrapper = inventories ? inventories->One(Id) : nullptr;
  if (!wrapper) return;
  for (const int32_t id : removed) wrapper->RemoveStorageWrapper(id);
  wrapper->OnChanged().Enqueue();
}

int32_t InventoryContainer::CalcHash() const {
  return core::Hash::Of(Id).With(NextStorageId).With(Storages);
}

}  // namespace game
