#pragma once

// Lookups of item and storage type ids through the current static data's inventory section.

#include <memory>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"

namespace game {

class IStaticDataService;
struct InventoryItemType;
struct StaticData;

// Within its life on this thread, AsType (and what is built on it) reads the rows of `service`
// from the static data it gave when the scope opened, instead of asking it at each look-up: one
// item operation reads one static data throughout. Another service is asked as before. An inner
// scope hides an outer one until it closes.
class ItemTypesScope final {
 public:
  explicit ItemTypesScope(const IStaticDataService& service);
  ~ItemTypesScope();
  ItemTypesScope(const ItemTypesScope&) = delete;
  ItemTypesScope& operator=(const ItemTypesScope&) = delete;

 private:
  friend std::shared_ptr<const InventoryItemType> AsType(InventoryItemTypeId id,
                                                         const IStaticDataService& service);

  const IStaticDataService* _service;
  std::shared_ptr<const StaticData> _data;
  ItemTypesScope* _outer;
};

// The row of the id, or null (also without an inventory section): of the service's current
// data (or its scope's), or of the given data.
std::shared_ptr<const InventoryItemType> AsType(InventoryItemTypeId id,
                                                const IStaticDataService& service);
std::shared_ptr<const InventoryItemType> AsType(InventoryItemTypeId id, const StaticData& data);
// The row of the id, or LogicException of code 0 "Item type '{0}' was not found.".
std::shared_ptr<const InventoryItemType> RequiredType(InventoryItemTypeId id,
                                                      const IStaticDataService& service);
std::shared_ptr<const InventoryItemType> RequiredType(InventoryItemTypeId id,
                                                      const StaticData& data);
// The id of the first good of the static bank whose inventory data names the item type;
// LogicException of code 0 "Bank item for item type '{0}' was not found." when none does.
BankItemTypeId AsBank(InventoryItemTypeId id, const IStaticDataService& service);
// Whether the ids are one, or `other` is a lower or a higher level of `id`.
bool HasSamePrototype(InventoryItemTypeId id, InventoryItemTypeId other,
                      const IStaticDataService& service);

}  // namespace game
