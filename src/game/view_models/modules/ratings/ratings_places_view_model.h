#pragma once

// The rating places of one player. It knows the player; the places themselves are read by the
// ratings screens that bind to it. Main thread.

#include <cstdint>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class RatingsPlacesViewModel final : public core::SimpleViewModel {
 public:
  core::LongProperty UserId;

  VIEW_MODEL(RatingsPlacesViewModel, core::SimpleViewModel, VM_FIELD(UserId))

  void Set(int64_t userId) { UserId.Set(userId); }
};

}  // namespace game
