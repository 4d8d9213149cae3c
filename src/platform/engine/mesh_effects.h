#pragma once

// Mesh effects of UI graphics as state: a shadow and an outline (separate types, so looking for
// one never finds the other), each with an effect colour and distance.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class BaseMeshEffect : public Component {
 public:
  ENGINE_COMPONENT(BaseMeshEffect, Component);
};

class Shadow : public BaseMeshEffect {
 public:
  Color EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 EffectDistance{1.0f, -1.0f};

  ENGINE_COMPONENT(Shadow, BaseMeshEffect, EFN("effectColor", EffectColor),
                   EFN("effectDistance", EffectDistance));
};

class Outline final : public BaseMeshEffect {
 public:
  Color EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 EffectDistance{1.0f, -1.0f};

  ENGINE_COMPONENT(Outline, BaseMeshEffect, EFN("effectColor", EffectColor),
                   EFN("effectDistance", EffectDistance));
};

}  // namespace platform::engine
