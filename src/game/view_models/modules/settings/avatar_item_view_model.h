#pragma once

// One avatar icon, by the avatar's index (a hero avatar type id); shown by the settings screens
// and the cards of other players. Main thread.

#include <cstdint>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class AvatarItemViewModel final : public core::SimpleViewModel {
 public:
  struct Params {
    int32_t Index = 0;  // the avatar's icon
  };

  core::IntProperty Index;

  VIEW_MODEL(AvatarItemViewModel, core::SimpleViewModel, VM_FIELD(Index))

  void Set(const Params& params) { Index.Set(params.Index); }
};

}  // namespace game
