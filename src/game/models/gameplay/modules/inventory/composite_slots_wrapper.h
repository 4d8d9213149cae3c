#pragma once

// The free-slot queries across a composite's storages, in list order.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"

namespace game {

class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;

// What readers see of the free-slot queries: the storages' read views.
class ICompositeSlotsWrapperReadonly {
 public:
  using ReadonlyFreeIndex =
      std::pair<std::shared_ptr<const InventoryStorageWrapperReadonly>, std::optional<int32_t>>;

  virtual ~ICompositeSlotsWrapperReadonly() = default;

  ReadonlyFreeIndex FreeIndex(SlotTypeId type) const { return FreeIndexImpl(type); }
  bool FreeExists(SlotTypeId type) const { return FreeIndexImpl(type).second.has_value(); }

 protected:
  virtual ReadonlyFreeIndex FreeIndexImpl(SlotTypeId type) const = 0;
};

class CompositeSlotsWrapper final : public ICompositeSlotsWrapperReadonly {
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

 protected:
  ReadonlyFreeIndex FreeIndexImpl(SlotTypeId type) const override;

 private:
  std::shared_ptr<const StorageList> _storages;
};

}  // namespace game
