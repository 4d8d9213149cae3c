#pragma once

// The item icon cell: shows one inventory item type; the empty type 0 shows nothing.

#include <cstdint>

#include "core/view_models/simple_view_model.h"

namespace game {

class InventoryItemViewModel : public core::SimpleViewModel {
 public:
  VIEW_MODEL(InventoryItemViewModel, core::SimpleViewModel)

  void Set(int32_t itemTypeId) { _itemTypeId = itemTypeId; }

  // The item type shown; 0 when none.
  int32_t ItemTypeId() const noexcept { return _itemTypeId; }

 private:
  int32_t _itemTypeId = 0;
};

}  // namespace game
