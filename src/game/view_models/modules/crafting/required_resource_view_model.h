#pragma once

// An ingredient of a hero recipe against what the player carries: the icon, the carried and
// required counts, and whether the player lacks some.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct RequiredResourcesParams {
  InventoryItemTypeId ItemTypeId{};
  // What the player has.
  int32_t CurrentCount = 0;
  int32_t RequiredCount = 0;
  std::string Name;
  std::string Description;
};

class RequiredResourceViewModel : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<RequiredResourcesParams> {
 public:
  core::Property<DescriptionTooltipData> TooltipDescription;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty CurrentCount;
  core::StringProperty RequiredCount;
  core::BoolProperty NotEnough;

  VIEW_MODEL(RequiredResourceViewModel, core::RootSimpleViewModel, VM_FIELD(TooltipDescription),
             VM_FIELD(ItemTypeId), VM_FIELD(CurrentCount), VM_FIELD(RequiredCount),
             VM_FIELD(NotEnough))

  void Set(const RequiredResourcesParams& params) override { Set(std::optional(params)); }
  // None shows the empty item type and leaves the rest as it was.
  virtual void Set(const std::optional<RequiredResourcesParams>& params);
};

}  // namespace game
