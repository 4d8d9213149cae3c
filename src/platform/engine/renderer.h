#pragma once

// Rendering state on objects: a renderer with a shared material and its own copy made on the first
// read of Material(), a UI canvas renderer's material, meshes on mesh filters and sprites on
// sprite renderers. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"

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

// A mesh asset, known by its name.
class Mesh final : public Object {
 public:
  explicit Mesh(std::string name) : Object(std::move(name)) {}
};

class MeshFilter final : public Component {
 public:
  ObjectRef<Mesh> SharedMesh;

  ENGINE_COMPONENT(MeshFilter, Component, EFN("mesh", SharedMesh));
};

class SpriteRenderer final : public Renderer {
 public:
  ObjectRef<Sprite> SpriteRef;

  ENGINE_COMPONENT(SpriteRenderer, Renderer, EFN("sprite", SpriteRef));
};

}  // namespace platform::engine
