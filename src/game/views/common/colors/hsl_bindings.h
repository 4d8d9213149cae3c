#pragma once

// Bindings that drive an HslController from view-model members: a flag switches between the
// normal and the disabled state; an index (or a flag as 0 and 1) selects a preset. The controller
// applies the change at its next late update. Main thread only.

#include <cstdint>
#include <type_traits>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/views/single_binding.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/colors/hsl_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace game {

// Normal when the value XOR Invert, else Disabled; nothing without a controller.
template <class T>
class BooleanHslBindining : public PropertyChangeBinding<T> {
 public:
  platform::engine::ObjectRef<HslController> Controller;
  bool Invert = false;

  ENGINE_COMPONENT(BooleanHslBindining, core::SingleBinding, EF(Controller), EF(Invert));

 protected:
  void SetValue(bool value) {
    auto controller = Controller.Get();
    if (!controller) return;
    controller->SetState(value != Invert ? HsvControllerBase::ChangableState::Normal
                                         : HsvControllerBase::ChangableState::Disabled);
  }

  using PropertyChangeBinding<T>::Property;
};

class BoolActivityHslBinding final : public BooleanHslBindining<bool> {
 public:
  ENGINE_COMPONENT(BoolActivityHslBinding, BooleanHslBindining);

 protected:
  void OnChange() override { SetValue(Property->Value()); }
};

// Selects the controller's preset by the member's index; outside Presets takes IndexOutOfRange,
// and when that is outside too the change is IndexOutOfRangeException "IndexProperty is out of
// range! [value={0}] [count={1}]". Enabling without a controller takes the object's own; with none
// it is NullReferenceException "HslController missing".
template <class TProp>
class MultiHslBinding : public PropertyChangeBinding<TProp> {
 public:
  platform::engine::ObjectRef<HslController> Controller;
  int32_t IndexOutOfRange = 0;

  ENGINE_COMPONENT(MultiHslBinding, core::SingleBinding, EF(Controller), EF(IndexOutOfRange));

 protected:
  virtual int32_t GetIndex(const core::ViewProperty<TProp>& property) = 0;

  void OnEnabled() override {
    PropertyChangeBinding<TProp>::OnEnabled();
    if (!Controller.Get() && this->HasOwner()) {
      Controller = this->Owner().template GetComponent<HslController>();
    }
    if (!Controller.Get()) throw base::NullReferenceException("HslController missing");
  }

  void OnChange() override {
    auto controller = Controller.Get();
    if (!Property || !controller || controller->Presets.empty()) return;
    const auto count = static_cast<int64_t>(controller->Presets.size());
    int64_t index = GetIndex(*Property);
    if (index < 0 || index >= count) index = IndexOutOfRange;
    if (index < 0 || index >= count) {
      throw base::IndexOutOfRangeException(
          base::Format("IndexProperty is out of range! [value={0}] [count={1}]", index, count));
    }
    controller->SetPreset(static_cast<int32_t>(index));
  }

  using PropertyChangeBinding<TProp>::Property;
};

class BoolHslBinding final : public MultiHslBinding<bool> {
 public:
  ENGINE_COMPONENT(BoolHslBinding, MultiHslBinding);

 protected:
  int32_t GetIndex(const core::ViewProperty<bool>& property) override {
    return property.Value() ? 1 : 0;
  }
};

class IntHslBinding final : public MultiHslBinding<int32_t> {
 public:
  ENGINE_COMPONENT(IntHslBinding, MultiHslBinding);

 protected:
  int32_t GetIndex(const core::ViewProperty<int32_t>& property) override {
    return property.Value();
  }
};

}  // namespace game
