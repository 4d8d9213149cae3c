#pragma once

// Rendering state on objects: a renderer with a shared material and its own copy made on the first
// read of Material(), and a UI canvas renderer's material. Main thread.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/material.h"

namespace platform::engine {

class Renderer : public Component {
 public:
  bool RendererEnabled = true;

  const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
  // Drops an own copy made from the previous shared material.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own material: a copy of the shared one, made at the first read; none without
  // a shared material.
  std::shared_ptr<Material> GetMaterial();
  // Makes `material` the renderer's own material: later reads give it, uncopied.
  void SetMaterial(std::shared_ptr<Material> material);

  ENGINE_COMPONENT(Renderer, Component, EFN("Enabled", RendererEnabled));

 private:
  std::shared_ptr<Material> _sharedMaterial;
  std::shared_ptr<Material> _ownMaterial;
};

// The renderer of a particle system.
class ParticleSystemRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(ParticleSystemRenderer, Renderer);
};

class CanvasRenderer final : public Component {
 public:
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  ENGINE_COMPONENT(CanvasRenderer, Component);

 private:
  std::shared_ptr<Material> _material;
};

}  // namespace platform::engine
