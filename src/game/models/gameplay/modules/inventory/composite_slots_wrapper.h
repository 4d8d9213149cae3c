#pragma once

// The free-slot queries across a composite's storages, in list order.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/slot_type_id.h"

namespace game {

class InventoryStorageWrapper;

class CompositeSlotsWrapper final {
 public:
  using StorageList = std::vector<std::shared_ptr<InventoryStorageWrapper>>;

  // Shares the composite's list, which outlives this object.
  explicit CompositeSlotsWrapper(std::shared_ptr<const StorageList> storages)
      : _storages(std::move(storages)) {}

  // The first storage that has a free index of the slot type, with that index; (null, none)
  // when none has one.
  std::pair<std::shared_ptr<InventoryStorageWrapper>, std::optional<int32_t>> FreeIndex(
      SlotTypeId type) const;
  bool FreeExists(SlotTypeId type) const { return FreeIndex(type).second.has_value(); }

 private:
  std::shared_ptr<const StorageList> _storages;
};

}  // namespace game
