#pragma once

// One shape offered by the emblem constructor: its index, the colour to draw it in, and whether
// it is the layer's selected shape. Main thread.

#include <cstdint>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

struct LogoPartData {
  int32_t IconIndex = 0;
  int32_t IconColor = 0;
  // The layer's selected index when the list was built.
  int32_t IndexToOpen = 0;
};

class AllianceLogoPartViewModel final : public core::RootSimpleViewModel,
                                        public core::ISettableViewModel<LogoPartData> {
 public:
  core::IntProperty IconIndex;
  core::IntProperty IconColor;
  core::BoolProperty OpenInThis;

  VIEW_MODEL(AllianceLogoPartViewModel, core::RootSimpleViewModel, VM_FIELD(IconIndex),
             VM_FIELD(IconColor), VM_FIELD(OpenInThis))

  void Set(const LogoPartData& data) override {
    IconIndex.Set(data.IconIndex);
    IconColor.Set(data.IconColor);
    OpenInThis.Set(data.IndexToOpen == data.IconIndex);
  }
};

}  // namespace game
