#pragma once

// One development kind of the home sector and its level (technology or protection), shown by
// the settings screens, the scene card of the switch screen and the map's scene panel. Main
// thread.

#include <cstdint>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class SectorLevelIndicatorViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty DevelopmentTypeId;
  core::IntProperty Level;

  VIEW_MODEL(SectorLevelIndicatorViewModel, core::SimpleViewModel, VM_FIELD(DevelopmentTypeId),
             VM_FIELD(Level))

  void Set(int32_t developmentTypeId, int32_t level) {
    DevelopmentTypeId.Set(developmentTypeId);
    Level.Set(level);
  }
};

}  // namespace game
