#pragma once

// An on/off switch of a settings screen: the view shows IsOn and flips it with OnSwitch.

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class SwitchButtonViewModel final : public core::SimpleViewModel {
 public:
  core::BoolProperty IsOn;

  VIEW_MODEL(SwitchButtonViewModel, core::SimpleViewModel, VM_FIELD(IsOn), VM_COMMAND(OnSwitch))

  void Set(bool value) { IsOn.Set(value); }
  void OnSwitch() { IsOn.Set(!IsOn.Value()); }
};

}  // namespace game
