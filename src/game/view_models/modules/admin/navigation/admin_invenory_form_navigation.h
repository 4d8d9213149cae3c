#pragma once

// Opens the developers' admin inventory form ("AdminInvenoryForm", the default form layer).

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class AdminInvenoryFormNavigation final : public core::FormNavigation<AdminInvenoryFormNavigation> {
 public:
  AdminInvenoryFormNavigation() : FormNavigation("AdminInvenoryForm") {}
};

}  // namespace game
