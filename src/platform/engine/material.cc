#include "platform/engine/material.h"

#include <utility>

namespace platform::engine {

Material::Material(std::string shaderName)
    : Object(shaderName), _shaderName(std::move(shaderName)) {
  _liveCount.fetch_add(1, std::memory_order_relaxed);
}

Material::Material(CopyTag /*tag*/, const Material& original)
    : Object(original.Name() + " (Instance)"),
      _shaderName(original._shaderName),
      _floats(original._floats),
      _colors(original._colors) {
  _liveCount.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Material> Material::CopyOf(const Material& original) {
  return std::shared_ptr<Material>(new Material(CopyTag{}, original));
}

Material::~Material() { _liveCount.fetch_sub(1, std::memory_order_relaxed); }

bool Material::HasProperty(int nameId) const {
  return _floats.contains(nameId) || _colors.contains(nameId);
}

float Material::GetFloat(int nameId) const {
  auto found = _floats.find(nameId);
  return found == _floats.end() ? 0.0f : found->second;
}

void Material::SetFloat(int nameId, float value) { _floats[nameId] = value; }

Color Material::GetColor(int nameId) const {
  auto found = _colors.find(nameId);
  return found == _colors.end() ? Color{} : found->second;
}

void Material::SetColor(int nameId, Color value) { _colors[nameId] = value; }

}  // namespace platform::engine
