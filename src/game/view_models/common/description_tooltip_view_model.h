#pragma once

// The view model of the description tooltip: its header and description and, for an item, the
// item's icon and parameter list, read from the navigation's data when enabled.

#include <memory>

#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/description_tooltip_navigation.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class DescriptionTooltipViewModel final
    : public core::WindowSimpleViewModel<DescriptionTooltipNavigation> {
 public:
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Header;
  core::StringProperty Description;
  std::shared_ptr<InventoryItemParamsViewModel> ItemParams =
      std::make_shared<InventoryItemParamsViewModel>();

  VIEW_MODEL(DescriptionTooltipViewModel, core::WindowSimpleViewModel<DescriptionTooltipNavigation>,
             VM_FIELD(ItemTypeId), VM_FIELD(Header), VM_FIELD(Description), VM_FIELD(ItemParams))

 protected:
  void OnEnabled() override;
};

}  // namespace game
