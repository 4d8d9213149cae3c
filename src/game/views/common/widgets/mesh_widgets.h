#pragma once

// Mesh effects of UI elements: a solid ring around the element in the shadow's colour and
// distance, coloured by one texel of the element's own sprite; and the hand-over of the sprite's
// uv rectangle inside its atlas to a copy of the image's material. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_effects.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"
#include "platform/engine/vertex_helper.h"

namespace game {

// Keeps the element's own vertices and adds a ring of eight vertices around its rectangle, d.x
// wide at the sides and d.y at top and bottom; the base shadow is not drawn.
class Frame final : public platform::engine::Shadow, public platform::engine::IMeshModifier {
 public:
  bool UseRealSpriteUVInAtlas = false;

  static constexpr platform::engine::Vector3 DefaultNormal{0.0f, 0.0f, -1.0f};
  static constexpr std::array<float, 4> DefaultTangents{1.0f, 0.0f, 0.0f, -1.0f};

  void ModifyMesh(platform::engine::VertexHelper& vertexHelper) override;
  // The corners of the element's rectangle in its own space: lower left, upper left, upper
  // right, lower right.
  void SetRectCorners();
  // Vertex 2k on corner k, vertex 2k + 1 on corner k moved outward by the effect distance.
  platform::engine::UIVertex GetVertex(int index) const;

  ENGINE_COMPONENT(Frame, Shadow, EF(UseRealSpriteUVInAtlas));

 private:
  platform::engine::Vector2 _centerUVCoordinates{0.5f, 0.5f};
  std::array<platform::engine::Vector3, 4> _corners{};
  std::vector<platform::engine::UIVertex> _stream;  // reused between rebuilds
};

// While enabled, the image on its object draws with a copy of its material, whose vector
// property `RemapUvName` holds (smallest u, largest u, smallest v, largest v) of the mesh's uv0
// at each rebuild; disabled, the image gets its material back and the copy goes.
class RemapUITexcoord final : public platform::engine::BaseMeshEffect,
                              public platform::engine::IMeshModifier {
 public:
  std::string RemapUvName;

  void ModifyMesh(platform::engine::VertexHelper& vertexHelper) override;
  void Clean();
  // A new material with the shader and every property of `fromMaterial`; none from none.
  static std::shared_ptr<platform::engine::Material> CreateInstanceMaterial(
      const std::shared_ptr<platform::engine::Material>& fromMaterial);

  // The material the image draws with while enabled.
  const std::shared_ptr<platform::engine::Material>& InstanceMaterial() const { return _instMat; }

  ENGINE_COMPONENT(RemapUITexcoord, BaseMeshEffect, EF(RemapUvName));

 protected:
  void OnEnable() override;
  void OnDisable() override { Clean(); }

 private:
  platform::engine::ObjectRef<platform::engine::Image> _im;
  std::shared_ptr<platform::engine::Material> _mat;
  std::shared_ptr<platform::engine::Material> _instMat;
};

}  // namespace game
