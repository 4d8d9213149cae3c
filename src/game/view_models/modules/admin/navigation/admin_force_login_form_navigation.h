#pragma once

// Opens the developers' force-login form ("AdminForceLoginForm", the default form layer).

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class AdminForceLoginFormNavigation final
    : public core::FormNavigation<AdminForceLoginFormNavigation> {
 public:
  AdminForceLoginFormNavigation() : FormNavigation("AdminForceLoginForm") {}
};

}  // namespace game
