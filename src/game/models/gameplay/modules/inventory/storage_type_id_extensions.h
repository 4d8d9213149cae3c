#pragma once

// Lookups of storage type ids through the current static data's inventory section.

#include <memory>

#include "game/models/gameplay/ids/inventory/storage_type_id.h"

namespace game {

class IStaticDataService;
struct InventoryStorageType;

// The row of the id, or null (also without an inventory section).
std::shared_ptr<const InventoryStorageType> AsType(StorageTypeId id,
                                                   const IStaticDataService& service);

}  // namespace game
