#pragma once

// The item icon cell: publishes an item type id (views pick the picture by it), the item's level
// and, for a blueprint, its position in the upgrade list of the recipe that requires it as a roman
// numeral. Reads static data only; its owner calls Set whenever the shown item changes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct InventoryItemType;

class InventoryItemViewModel : public core::SimpleViewModel {
 public:
  core::IntProperty TypeId;
  core::Property<std::optional<int32_t>> Level;
  core::StringProperty ScrollIndex;

  VIEW_MODEL(InventoryItemViewModel, core::SimpleViewModel, VM_FIELD(TypeId), VM_FIELD(Level),
             VM_FIELD(ScrollIndex))

  // Any id is accepted; an id without a static row (empty slots pass -1) shows itself with no
  // level and no numeral.
  virtual void Set(int32_t inventoryItemTypeId);

  // The id last given to Set.
  int32_t Value() const noexcept { return _value; }

  // The steps down the type's level chain; for a blueprint outside any chain, the level of the
  // recipe that requires it plus 1; none otherwise.
  std::optional<int32_t> GetLevel(const InventoryItemType& type) const;
  // A blueprint's position, from 1, in the upgrade list of the recipe that requires it; none for
  // any other type, and for a blueprint no recipe requires.
  std::optional<int32_t> GetScrollIndex(const InventoryItemType* type) const;
  // Standard roman numerals; empty for none and for 0 or less.
  static std::string GetScrollIndexRomulText(std::optional<int32_t> scrollIndex);

 private:
  int32_t _value = 0;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
