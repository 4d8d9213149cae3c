/*
 * Adds a frame of triangles to a UI mesh, and separately publishes a mesh's uv bounds to a
 * material. The frame recomputes its corners at each rebuild and appends its vertices after those
 * already present. The uv part swaps in a material copy when enabled, fills one of its vector
 * properties at each rebuild and restores the first material in Clean.
 */
#include "game/views/common/widgets/mesh_widgets.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/game_object.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"

namespace game {

using platform::engine::UIVertex;
using platform::engine::Vector2;
using platform::engine::Vector3;
using platform::engine::VertexHelper;

// Without an owner or a RectTransform the corners come from a default Rect. The corner order
// matters: GetVertex derives its outward directions from it.
void Frame::SetRectCorners() {
  platform::engine::Rect rect;
  if (HasOwner()) {
    if (const auto* layout =
            dynamic_cast<const platform::engine::RectTransform*>(&GetTransform())) {
      rect = layout->GetRect();
    }
  }
  const float xMin = rect.x;
  const float yMin = rect.y;
  const float xMax = rect.x + rect.width;
  const float yMax = rect.y + rect.height;
  _corners = {Vector3{xMin, yMin, 0.0f}, Vector3{xMin, yMax, 0.0f}, Vector3{xMax, yMax, 0.0f},
              Vector3{xMax, yMin, 0.0f}};
}

UIVertex Frame::GetVertex(int index) const {
  UIVertex vertex;
  // Valid indices are 0 to 7; from 8 on, at() throws. With a rectangle from (0, 0) to (100, 50)
  // and a distance of (2, 3), index 5 is corner 2 moved outward: (102, 53).
  vertex.position = _corners.at(static_cast<std::size_t>(index / 2));
  if (index % 2 == 1) {
    // Outward from corner k: left for the two left corners, down for the two lower ones.
    const int corner = index / 2;
    const float sx = corner < 2 ? -1.0f : 1.0f;
    const float sy = corner == 0 || corner == 3 ? -1.0f : 1.0f;
    vertex.position.x += sx * EffectDistance.x;
    vertex.position.y += sy * EffectDistance.y;
  }
  vertex.normal = DefaultNormal;
  vertex.tangent = DefaultTangents;
  vertex.color = platform::engine::Color32::From(EffectColor);
  vertex.uv0 = _centerUVCoordinates;
  vertex.uv1 = _centerUVCoordinates;
  vertex.uv2 = Vector2{};
  vertex.uv3 = Vector2{};
  return vertex;
}

void Frame::ModifyMesh(VertexHelper& vertexHelper) {
  SetRectCorners();
  // Taken before any vertex is added, because the ring's triangle indices count from its own first
  // vertex.
  const int start = vertexHelper.currentVertCount();
  if (UseRealSpriteUVInAtlas) {
    vertexHelper.GetUIVertexStream(_stream);
    // Vertices 0 and 2 of the first triangle are averaged: (0.25, 0.5) and (0.5, 0.75) give
    // (0.375, 0.625). With fewer than three vertices the previous coordinates stay in use.
    if (_stream.size() >= 3) {
      _centerUVCoordinates = (_stream[0].uv0 + _stream[2].uv0) * 0.5f;
    }
    _stream.clear();
  }
  for (int i = 0; i < 8; ++i) vertexHelper.AddVert(GetVertex(i));
  // Two triangles per side: side k joins vertices 2k to 2k + 3, modulo 8, so the last side wraps
  // from 6 and 7 back to 0 and 1.
  static constexpr int kFrameRingTriangles[8][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 4, 5},
                                                    {4, 5, 6}, {5, 6, 7}, {6, 7, 0}, {7, 1, 0}};
  for (const auto& triangle : kFrameRingTriangles) {
    vertexHelper.AddTriangle(start + triangle[0], start + triangle[1], start + triangle[2]);
  }
}

std::shared_ptr<platform::engine::Material> RemapUITexcoord::CreateInstanceMaterial(
    const std::shared_ptr<platform::engine::Material>& fromMaterial) {
  if (!fromMaterial) return nullptr;
  return platform::engine::Material::CopyOf(*fromMaterial);
}

void RemapUITexcoord::OnEnable() {
  auto image = Owner().GetComponent<platform::engine::Image>();
  if (!image) return;
  _im = image;
  // The original must be saved before the image is given the copy, since Clean restores it from
  // here. An image without a material yields no copy, and ModifyMesh then does nothing.
  _mat = image->GraphicMaterial;
  _instMat = CreateInstanceMaterial(_mat);
  image->GraphicMaterial = _instMat;
  image->SetVerticesDirty();
}

void RemapUITexcoord::ModifyMesh(VertexHelper& vertexHelper) {
  // The emptiness check also protects the front() calls below, which need at least one vertex.
  if (!_instMat || vertexHelper.currentVertCount() == 0) return;
  const auto& vertices = vertexHelper.Vertices();
  float minU = vertices.front().uv0.x;
  float maxU = minU;
  float minV = vertices.front().uv0.y;
  float maxV = minV;
  for (const UIVertex& vertex : vertices) {
    minU = std::min(minU, vertex.uv0.x);
    maxU = std::max(maxU, vertex.uv0.x);
    minV = std::min(minV, vertex.uv0.y);
    maxV = std::max(maxV, vertex.uv0.y);
  }
  _instMat->SetVector(platform::engine::Shader::PropertyToID(RemapUvName),
                      {minU, maxU, minV, maxV});
}

void RemapUITexcoord::Clean() {
  _instMat.reset();
  auto image = _im.Get();
  // Both references are dropped after the hand-back, so a second Clean does not overwrite a
  // material given to the image in the meantime.
  if (_mat && image) {
    image->GraphicMaterial = _mat;
    _mat.reset();
    _im = nullptr;
  }
}

}  // namespace game
