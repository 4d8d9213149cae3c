#include "platform/engine/vertex_helper.h"

#include <algorithm>
#include <cmath>

namespace platform::engine {

namespace {

uint8_t VertexChannel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color32 Color32::From(Color color) {
  if (std::isnan(color.r)) color.r = 0.0f;
  if (std::isnan(color.g)) color.g = 0.0f;
  if (std::isnan(color.b)) color.b = 0.0f;
  if (std::isnan(color.a)) color.a = 0.0f;
  return {VertexChannel(color.r), VertexChannel(color.g), VertexChannel(color.b),
          VertexChannel(color.a)};
}

void VertexHelper::Clear() {
  _vertices.clear();
  _indices.clear();
}

void VertexHelper::AddTriangle(int first, int second, int third) {
  _indices.push_back(first);
  _indices.push_back(second);
  _indices.push_back(third);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  const int start = currentVertCount();
  for (const auto& vertex : quad) AddVert(vertex);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(_indices.size());
  for (int index : _indices) stream.push_back(_vertices.at(static_cast<std::size_t>(index)));
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  Clear();
  _vertices = stream;
  for (int i = 0; i + 2 < static_cast<int>(stream.size()); i += 3) AddTriangle(i, i + 1, i + 2);
}

}  // namespace platform::engine
