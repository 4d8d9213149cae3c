#include "game/view_models/inventory/item_location.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/view_models/refreshable_view_model_queue.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// A storage looked up in the thread's current refresh pass. The pass holds its read guard
// throughout, so the model stands still and every cell of a storage, filled by its panel and then
// refreshed on its own, can take the one look-up. Held weakly: a wrapper the inventory has dropped
// is looked up again, and nothing here outlives the model.
struct PassStorage {
  uint64_t pass = 0;
  const IGameplayModelReadonly* model = nullptr;
  int32_t containerId = 0;
  int32_t storageId = 0;
  bool present = false;
  std::weak_ptr<const InventoryStorageWrapperReadonly> storage;
};

// The pass's last few storages (a screen shows the pockets, the backpack and an object's storage).
struct PassStorages {
  std::array<PassStorage, 4> entries;
  size_t next = 0;
};

std::shared_ptr<const InventoryStorageWrapperReadonly> LookUpStorage(
    const IGameplayModelReadonly& model, const IItemLocation& location) {
  const auto* inventory = location.Inventory(model);
  return inventory ? inventory->Storage(location.StorageId()) : nullptr;
}

}  // namespace

const IInventoryWrapperReadonly* IItemLocation::Inventory(
    const IGameplayModelReadonly& model) const {
  if (!model.HasUser()) return nullptr;
  const auto* inventories = model.User().Inventories();
  return inventories ? inventories->One(ContainerId()) : nullptr;
}

std::shared_ptr<const InventoryStorageWrapperReadonly> IItemLocation::Storage(
    const IGameplayModelReadonly& model) const {
  const uint64_t pass = core::CurrentRefreshPass();
  if (pass == 0) return LookUpStorage(model, *this);
  thread_local PassStorages kept;
  const int32_t containerId = ContainerId();
  const int32_t storageId = StorageId();
  for (PassStorage& entry : kept.entries) {
    if (entry.pass != pass || entry.model != &model || entry.containerId != containerId ||
        entry.storageId != storageId) {
      continue;
    }
    if (!entry.present) return nullptr;
    if (auto storage = entry.storage.lock()) return storage;
    entry.pass = 0;
    break;
  }
  auto storage = LookUpStorage(model, *this);
  PassStorage& entry = kept.entries[kept.next];
  kept.next = (kept.next + 1) % kept.entries.size();
  entry = PassStorage{pass, &model, containerId, storageId, storage != nullptr, storage};
  return storage;
}

}  // namespace game
