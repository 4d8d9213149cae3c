#pragma once

// The bank form's hospital tab: makes the hospital's view model and binds it while the tab shows.

#include "core/views/view.h"
#include "game/view_models/modules/bank/hospital_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class HospitalView final : public core::View<HospitalViewModel> {
 public:
  ENGINE_COMPONENT(HospitalView, Component);
};

}  // namespace game
