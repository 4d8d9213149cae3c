#pragma once

// A flag member picks one of two materials for the renderers of the binding's object tree.
// Main thread only.

#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/widgets/material_setter.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"

namespace game {

// Puts copies of the picked material on the renderers of the object's tree; an empty entry, and
// disabling, give them their materials back.
class BoolMaterialBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::Material>, bool> {
 public:
  game::MaterialSetter MaterialSetter;

  ENGINE_COMPONENT(BoolMaterialBinding, MultiValueBinding, EF(MaterialSetter));

 protected:
  void OnDisabled() override;
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Material>& value) override;
};
}  // namespace game
