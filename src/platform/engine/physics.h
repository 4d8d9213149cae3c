#pragma once

// Trigger volumes: a collider entering or leaving an object's trigger volume is told to every
// component of that object that handles triggers, disabled ones included, while the object is
// active in the hierarchy. A test or the headless client's script plays the physics. Main thread.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace platform::engine {

class Collider : public Component {
 public:
  bool IsTrigger = false;

  ENGINE_COMPONENT(Collider, Component, EF(IsTrigger));
};

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) = 0;
};

class Physics {
 public:
  // Answer whether a handler was told.
  static bool TriggerEnter(GameObject& volume, Collider& other);
  static bool TriggerExit(GameObject& volume, Collider& other);
};

}  // namespace platform::engine
