#pragma once

// Opens the developers' item preview ("InventoryItemsPreviewForm", the default form layer).

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class InventoryItemsPreviewFormNavigation final
    : public core::FormNavigation<InventoryItemsPreviewFormNavigation> {
 public:
  InventoryItemsPreviewFormNavigation() : FormNavigation("InventoryItemsPreviewForm") {}
};

}  // namespace game
