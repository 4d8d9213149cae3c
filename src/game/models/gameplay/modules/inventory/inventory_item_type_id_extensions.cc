/*
 * Turns item type ids into rows of the static inventory section, bank good ids and level
 * relations. Look-ups by service go first to the innermost scope open on the thread and fall back
 * to the service's current data; look-ups by static data skip both. The throwing variants only add
 * a check to the nullable ones.
 */
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

namespace {

// Returns a reference so that the scope's constructor and destructor can assign the pointer. Being
// thread-local, a scope opened on one thread never affects look-ups on another.
ItemTypesScope*& CurrentItemTypesScope() {
  thread_local ItemTypesScope* current = nullptr;
  return current;
}

}  // namespace

// The outer scope is saved in the initializer list, before the body replaces the current pointer.
// Scopes must close in reverse order on the thread that opened them, because the destructor simply
// puts the saved pointer back.
ItemTypesScope::ItemTypesScope(const IStaticDataService& service)
    : _service(&service), _data(service.Data()), _outer(CurrentItemTypesScope()) {
  CurrentItemTypesScope() = this;
}

ItemTypesScope::~ItemTypesScope() { CurrentItemTypesScope() = _outer; }

std::shared_ptr<const InventoryItemType> AsType(InventoryItemTypeId id, const StaticData& data) {
  return data.Inventory ? data.Inventory->Item(id) : nullptr;
}

std::shared_ptr<const InventoryItemType> AsType(InventoryItemTypeId id,
                                                const IStaticDataService& service) {
  // Only the innermost scope is compared: with a scope of service B open inside one of A, look-ups
  // in A ask A itself again.
  if (const ItemTypesScope* scope = CurrentItemTypesScope(); scope && scope->_service == &service) {
    return scope->_data ? AsType(id, *scope->_data) : nullptr;
  }
  // The local pointer keeps the data alive while the row is looked up.
  const std::shared_ptr<const StaticData> data = service.Data();
  return data ? AsType(id, *data) : nullptr;
}

namespace {

std::shared_ptr<const InventoryItemType> ItemTypeOrThrow(
    std::shared_ptr<const InventoryItemType> type, InventoryItemTypeId id) {
  if (!type) throw core::LogicException("Item type '{0}' was not found.", id);
  return type;
}

}  // namespace

std::shared_ptr<const InventoryItemType> RequiredType(InventoryItemTypeId id,
                                                      const StaticData& data) {
  return ItemTypeOrThrow(AsType(id, data), id);
}

std::shared_ptr<const InventoryItemType> RequiredType(InventoryItemTypeId id,
                                                      const IStaticDataService& service) {
  return ItemTypeOrThrow(AsType(id, service), id);
}

BankItemTypeId AsBank(InventoryItemTypeId id, const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (data && data->Bank) {
    for (const auto& good : data->Bank->Items) {
      if (good && good->InventoryData && good->InventoryData->ItemTypeId == id) return good->Id;
    }
  }
  throw core::LogicException("Bank item for item type '{0}' was not found.", id);
}

bool HasSamePrototype(InventoryItemTypeId id, InventoryItemTypeId other,
                      const IStaticDataService& service) {
  if (id == other) return true;
  // Equal ids have already returned true without needing a row; for different ids, a missing row
  // of the first one means false.
  const std::shared_ptr<const InventoryItemType> row = AsType(id, service);
  return row && (row->HasPreviousLevelOf(other, service) || row->HasNextLevelOf(other, service));
}

}  // namespace game
