#pragma once

// The vertex stream of a UI graphic: a graphic fills a VertexHelper at the rebuild phase (after
// the late update, once per graphic marked dirty), then every mesh modifier on its object changes
// it. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/vector.h"

namespace platform::engine {

struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  // Each channel clamped to [0, 1] and rounded to 8 bits.
  static Color32 From(Color color);
  friend bool operator==(Color32, Color32) = default;
};

struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  std::array<float, 4> tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color;
  Vector2 uv0;
  Vector2 uv1;
  Vector2 uv2;
  Vector2 uv3;
};

class VertexHelper {
 public:
  void Clear();
  int currentVertCount() const { return static_cast<int>(_vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(_indices.size()); }
  void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
  void AddTriangle(int first, int second, int third);
  // Four vertices and the two triangles (0, 1, 2) and (2, 3, 0) of a quad.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = _vertices.at(index); }
  void SetUIVertex(const UIVertex& vertex, int index) { _vertices.at(index) = vertex; }
  // One vertex per triangle corner, in index order (6 per quad).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Replaces the content by a triangle list (each three vertices one triangle).
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& Vertices() const { return _vertices; }
  const std::vector<int>& Indices() const { return _indices; }

 private:
  std::vector<UIVertex> _vertices;
  std::vector<int> _indices;
};

// A component that changes the mesh of the graphic on its object at the rebuild phase.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

}  // namespace platform::engine
