#pragma once

// The window of the ratings form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/ratings/ratings_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RatingsForm final : public core::Window<RatingsFormViewModel> {
 public:
  ENGINE_COMPONENT(RatingsForm, Component);
};

}  // namespace game
