/*
 * Stores material properties in four maps, one per kind of value, keyed by integer property id.
 * Getters look up without inserting and fall back to a default, while setters create the entry, so
 * reading a property never makes HasProperty true. Both constructors and the destructor keep the
 * process-wide live count in step.
 */
#include "platform/engine/material.h"

#include <utility>

#include "platform/engine/shader.h"

namespace platform::engine {

// The base is initialized before the members, so Object copies the name before the move empties
// it.
Material::Material(std::string shaderName)
    : Object(shaderName), _shaderName(std::move(shaderName)) {
  _liveCount.fetch_add(1, std::memory_order_relaxed);
}

// The maps are copied, so a later set on one material does not reach the other, but the textures
// themselves are shared. The suffix adds up: a copy of "A (Instance)" is named "A (Instance)
// (Instance)".
Material::Material(CopyTag /*tag*/, const Material& original)
    : Object(original.Name() + " (Instance)"),
      _shaderName(original._shaderName),
      _floats(original._floats),
      _colors(original._colors),
      _vectors(original._vectors),
      _textures(original._textures) {
  _liveCount.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Material> Material::CopyOf(const Material& original) {
  // The constructor is private and std::make_shared could not call it, hence the plain new.
  return std::shared_ptr<Material>(new Material(CopyTag{}, original));
}

Material::~Material() { _liveCount.fetch_sub(1, std::memory_order_relaxed); }

// A texture property set to none still counts, because its entry exists.
bool Material::HasProperty(int nameId) const {
  return _floats.contains(nameId) || _colors.contains(nameId) || _vectors.contains(nameId) ||
         _textures.contains(nameId);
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

Vector4 Material::GetVector(int nameId) const {
  auto found = _vectors.find(nameId);
  return found == _vectors.end() ? Vector4{} : found->second;
}

void Material::SetVector(int nameId, Vector4 value) { _vectors[nameId] = value; }

Color Material::GetMainColor() const {
  static const int colorId = Shader::PropertyToID("_Color");
  return GetColor(colorId);
}

void Material::SetMainColor(Color value) {
  static const int colorId = Shader::PropertyToID("_Color");
  SetColor(colorId, value);
}

std::shared_ptr<Texture> Material::GetTexture(int nameId) const {
  auto found = _textures.find(nameId);
  return found == _textures.end() ? nullptr : found->second.texture;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // The name is stored beside the texture because the key is just the id, and
  // GetTexturePropertyNames has to answer text.
  auto& property = _textures[Shader::PropertyToID(name)];
  property.name = std::string(name);
  property.texture = std::move(texture);
}

void Material::GetTexturePropertyNames(std::vector<std::string>& names) const {
  names.clear();
  for (const auto& [id, property] : _textures) names.push_back(property.name);
}

}  // namespace platform::engine
