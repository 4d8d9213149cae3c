#include "platform/engine/renderer.h"

#include <utility>

namespace platform::engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (material == _sharedMaterial) return;
  _sharedMaterial = std::move(material);
  _ownMaterial = nullptr;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (!_ownMaterial && _sharedMaterial) {
    _ownMaterial = Material::CopyOf(*_sharedMaterial);
    _sharedMaterial = _ownMaterial;
  }
  return _ownMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = material;
  _ownMaterial = std::move(material);
}

}  // namespace platform::engine
