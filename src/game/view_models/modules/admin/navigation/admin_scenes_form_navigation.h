#pragma once

// Opens the developers' scenes form ("AdminScenesForm", the default form layer).

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class AdminScenesFormNavigation final : public core::FormNavigation<AdminScenesFormNavigation> {
 public:
  AdminScenesFormNavigation() : FormNavigation("AdminScenesForm") {}
};

}  // namespace game
