#pragma once

// The container of item storages that the hero, each scene and the transports hold: its id among
// the player's containers, the counter of its storage ids and its storages by id. A merge keeps
// the held object and every storage on both sides.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct InventoryContainer final {
  using StorageMap = base::Dictionary<int32_t, std::shared_ptr<InventoryStorage>>;

  int32_t Id = 0;             // unique among the player's containers
  int32_t NextStorageId = 0;  // the id the next new storage gets
  StorageMap Storages;        // by Id

  // A new empty storage of the type under NextStorageId, which is incremented, added to
  // Storages. Keeps no undo and raises no event. InvalidOperationException, before any change,
  // when the id is already a key (a counter left behind by server data).
  std::shared_ptr<InventoryStorage> NewStorage(StorageTypeId typeId);

  // Merges a server copy in place and answers the ids of the held storages that the copy lacks,
  // now removed: Id and NextStorageId copied; a storage on both sides merged, one only in the
  // copy added as it is.
  std::vector<int32_t> UpdateStorages(SpUserWrapper& user, InventoryContainer& other);
  // UpdateStorages, for the model's merge; then the container's wrapper, found among the player's
  // containers by Id, drops its cached wrappers of the removed storages and queues OnChanged.
  void Update(SpUserWrapper& user, InventoryContainer& other);

  // Id, NextStorageId, Storages.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(InventoryContainer, JF(Id, "i"), JF(NextStorageId, "n"), JF(Storages, "g"));
};

}  // namespace game
