#pragma once

// A canvas group: the alpha, interactable flag and raycast blocking of a subtree. Groups compose
// down the hierarchy until one ignores its parents.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace platform::engine {

class CanvasGroup final : public Component {
 public:
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;

  ENGINE_COMPONENT(CanvasGroup, Component, EF(Alpha), EF(Interactable), EF(BlocksRaycasts),
                   EF(IgnoreParentGroups));
};

// A canvas's receiver of pointer input; disabled, its canvas takes no input (the popup service's
// input switch).
class UiInputReceiver final : public Component {
 public:
  ENGINE_COMPONENT(UiInputReceiver, Component);
};

}  // namespace platform::engine
