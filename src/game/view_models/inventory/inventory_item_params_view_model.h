#pragma once

// The parameter list of an inventory item, optionally compared with the equipped item. Set names
// the item the list is filled for; its rows stand in Params.

#include <cstdint>
#include <optional>

#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"

namespace game {

class InventoryItemParamsViewModel : public core::SimpleViewModel {
 public:
  core::Collection<core::IRootViewModel> Params;

  VIEW_MODEL(InventoryItemParamsViewModel, core::SimpleViewModel, VM_FIELD(Params))

  void Set(int32_t itemTypeId, bool compareWithEquipment, std::optional<int32_t> durability) {
    _itemTypeId = itemTypeId;
    _compareWithEquipment = compareWithEquipment;
    _durability = durability;
  }

  // What the last Set asked for.
  int32_t ItemTypeId() const noexcept { return _itemTypeId; }
  bool CompareWithEquipment() const noexcept { return _compareWithEquipment; }
  std::optional<int32_t> Durability() const noexcept { return _durability; }

 private:
  int32_t _itemTypeId = 0;
  bool _compareWithEquipment = false;
  std::optional<int32_t> _durability;
};

}  // namespace game
