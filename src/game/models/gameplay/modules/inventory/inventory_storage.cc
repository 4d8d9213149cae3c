/*
 * Creates empty storages and merges an incoming copy into a held one without replacing the held
 * object. Item ids are counted per storage and storage ids per container, so an item id means
 * nothing without its storage. Update consumes the incoming slot list, so the other storage should
 * not be used afterwards.
 */
#include "game/models/gameplay/modules/inventory/inventory_storage.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::InventoryStorage);

namespace game {

std::shared_ptr<InventoryStorage> InventoryStorage::New(int32_t id, StorageTypeId typeId) {
  auto storage = std::make_shared<InventoryStorage>();
  storage->Id = id;
  storage->TypeId = typeId;
  storage->NextItemId = 1;
  return storage;
}

std::shared_ptr<InventoryStorage> InventoryStorage::New(InventoryContainer& container,
                                                        StorageTypeId typeId) {
  // The id is taken before the counter moves: with NextStorageId 7 the new storage gets 7 and the
  // container is left at 8.
  std::shared_ptr<InventoryStorage> storage = New(container.NextStorageId, typeId);
  container.NextStorageId = WrappingAdd(container.NextStorageId, 1);
  return storage;
}

std::shared_ptr<const InventoryStorageType> InventoryStorage::Type(
    const IStaticDataService& service) const {
  return AsType(TypeId, service);
}

void InventoryStorage::Update(SpUserWrapper& user, InventoryStorage& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  NextItemId = other.NextItemId;
  Slots = std::move(other.Slots);
  // As the model's dictionary merge: held keys first (merged or removed), then the new entries,
  // which take the freed places first.
  const std::vector<int32_t> keys(Items.Keys().begin(), Items.Keys().end());
  // The keys are copied first because the loop removes entries from Items. With 1, 2 held and 2, 3
  // incoming, 1 is removed, 2 is merged and 3 is added below.
  for (const int32_t key : keys) {
    std::shared_ptr<InventoryItem> incoming;
    if (other.Items.TryGetValue(key, incoming)) {
      std::shared_ptr<InventoryItem>& held = Items[key];
      if (held && incoming) {
        held->Update(user, *incoming);
      } else {
        // When either side is null there is nothing to merge, so the incoming pointer replaces the
        // held one, even if it is null.
        held = std::move(incoming);
      }
    } else {
      Items.Remove(key);
    }
  }
  for (const auto& [key, item] : other.Items) {
    if (!Items.ContainsKey(key)) Items.Add(key, item);
  }
  // The slots are the incoming ones and the items' types may have changed in place.
  Lookup.Reset();
}

int32_t InventoryStorage::CalcHash() const {
  // Lookup is left out because it is derived from Slots and Items.
  return core::Hash::Of(Id).With(TypeId).With(NextItemId).With(Slots).With(Items);
}

}  // namespace game
