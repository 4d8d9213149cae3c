#pragma once

// A storage: a set of slots laid out by its static storage type, the items it holds by id and
// the occupied slots that place them. Changed locally only through its wrapper; a merge keeps
// the held object and its items.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;
struct InventoryContainer;
struct InventoryStorageType;

struct InventoryStorage final {
  using ItemMap = base::Dictionary<int32_t, std::shared_ptr<InventoryItem>>;

  int32_t Id = 0;  // unique within its container
  StorageTypeId TypeId{};
  int32_t NextItemId = 0;  // the id the next item added gets; 1 in a new storage
  // The occupied slots only, each index once, in the order they were added.
  std::vector<std::shared_ptr<InventorySlot>> Slots;
  ItemMap Items;  // by Id
  // Not part of the record: look-ups over Slots and Items. Every change of either reports itself
  // to it (inventory_storage_index.h).
  InventoryStorageIndex Lookup;

  // A new empty storage of the type: NextItemId 1, no slots, no items. Keeps no undo.
  static std::shared_ptr<InventoryStorage> New(int32_t id, StorageTypeId typeId);
  // The same with the container's NextStorageId as the id, which it then increments; the storage
  // is not added to the container.
  static std::shared_ptr<InventoryStorage> New(InventoryContainer& container, StorageTypeId typeId);

  // The static row of TypeId, or null.
  std::shared_ptr<const InventoryStorageType> Type(const IStaticDataService& service) const;

  // Merges a server copy in place: the scalars, the incoming slot list taken whole, the items
  // merged by id (an item on both sides keeps the held object).
  void Update(SpUserWrapper& user, InventoryStorage& other);

  // Id, TypeId, NextItemId, Slots, Items.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(InventoryStorage, JF(Id, "i"), JF(TypeId, "y"), JF(NextItemId, "x"),
                   JF(Slots, "t"), JF(Items, "s"));
};

}  // namespace game
