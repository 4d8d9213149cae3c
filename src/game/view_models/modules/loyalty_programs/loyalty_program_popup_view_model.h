#pragma once

// The loyalty program's popup ("LoyaltyProgramPopup"): its content is the weekly program's screen,
// a root view model of its own view; the popup's view model has no members of its own.

#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_navigation.h"

namespace game {

class LoyaltyProgramPopupViewModel final
    : public core::WindowSimpleViewModel<LoyaltyProgramPopupNavigation> {
 public:
  VIEW_MODEL(LoyaltyProgramPopupViewModel,
             core::WindowSimpleViewModel<LoyaltyProgramPopupNavigation>)
};

}  // namespace game
