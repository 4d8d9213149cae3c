#pragma once

// One animal kind found at a location, as the map's location screens and the scene card list
// them: its icon, an AnimalType, chosen from a scene object type id. Main thread.

#include <cstdint>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

enum class AnimalType : int32_t {
  None = 0,
  Deer = 1,
  Hog = 2,
  Frog = 3,
  Wolf = 4,
  Spider = 5,
  Goblin = 6,
  Undead = 7,
  Golem = 8,
  Bear = 9,
};

class LocationInfoAnimalItemViewModel final : public core::RootSimpleViewModel,
                                              public core::ISettableViewModel<int32_t> {
 public:
  core::IntProperty Icon;

  VIEW_MODEL(LocationInfoAnimalItemViewModel, core::RootSimpleViewModel, VM_FIELD(Icon))

  // `typeId` is a scene object type id; a type that is no listed animal shows None.
  void Set(const int32_t& typeId) override;
};

}  // namespace game
