#pragma once

// MaterialSetter swaps the materials of every renderer in an object tree for a preview material,
// keeping each renderer's textures and optionally tinting it, and later gives every renderer its
// material back and drops the copies it made. A plain object held as a field of a component.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/vector.h"

namespace platform::engine {
class GameObject;
}

namespace game {

class MaterialSetter {
 public:
  bool SkipParticleSystems = false;
  // A bit per engine layer; all layers by default.
  uint32_t AffectedLayers = 0xFFFFFFFFU;

  ENGINE_RECORD(MaterialSetter, EF(SkipParticleSystems), EF(AffectedLayers));

  bool CanRevert() const { return !_originMaterials.empty(); }
  const std::shared_ptr<platform::engine::Material>& Material() const { return _previewMaterial; }
  // Reverts a swap first when the material changes.
  void SetMaterial(std::shared_ptr<platform::engine::Material> material);
  // The copy of the preview material shared by the renderers that get no copy of their own; made
  // on the first read.
  std::shared_ptr<platform::engine::Material> MaterialInstance();

  void SetMaterial(platform::engine::GameObject& target, platform::engine::Color color,
                   bool supportRevert, bool uniqInstance);
  void SetMaterial(platform::engine::GameObject& target, bool supportRevert, bool uniqInstance);
  // Tints the own material of every handled renderer in the tree.
  void SetColor(platform::engine::GameObject& target, platform::engine::Color color);
  // Logs "Can't revert materials" when nothing is recorded.
  void RevertOriginMaterials();
  bool IsAffected(const platform::engine::Renderer& renderer) const;

  // Gives `renderer` the material `mat`, which takes the textures of the renderer's own material
  // that it also has; `origin` is that own material.
  static void SetMaterial(platform::engine::Renderer& renderer,
                          const std::shared_ptr<platform::engine::Material>& mat,
                          std::shared_ptr<platform::engine::Material>& origin);

 private:
  void SwapMaterials(platform::engine::GameObject& target, const platform::engine::Color* color,
                     bool supportRevert, bool uniqInstance);

  // Scratch list of texture property names shared by every call.
  static std::vector<std::string>& TextureNames();

  std::shared_ptr<platform::engine::Material> _previewMaterial;
  std::shared_ptr<platform::engine::Material> _materialInstance;
  // Keyed by the renderer's instance id.
  struct Origin {
    platform::engine::ObjectRef<platform::engine::Renderer> renderer;
    std::shared_ptr<platform::engine::Material> material;
  };
  std::map<int32_t, Origin> _originMaterials;
};

}  // namespace game
