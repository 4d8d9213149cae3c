/*
 * Resolves a storage type id to its static row in one lookup, returning null early when the static
 * data or its inventory section is absent.
 */
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"

#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const InventoryStorageType> AsType(StorageTypeId id,
                                                   const IStaticDataService& service) {
  // Held in a local pointer so that the data stays alive through the lookup.
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Inventory) return nullptr;
  return data->Inventory->Storage(id);
}

}  // namespace game
