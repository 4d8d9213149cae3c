/*
 * Puts a preview material on the renderers of an object tree and can later undo it. Both tree-wide
 * overloads go through SwapMaterials, which filters the renderers, picks a shared or separate copy
 * of the preview and passes each one to the static overload that moves the textures across. The
 * material found at a renderer's first recorded swap is kept under its instance id, and reverting
 * reads that map. The preview must be set before a swap, otherwise the renderers are given a null
 * material.
 */
#include "game/views/common/widgets/material_setter.h"

#include <functional>
#include <utility>

#include "core/views/game_object_extensions.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/shader.h"

namespace game {
namespace {

logging::ILog& MaterialSetterLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MaterialSetter");
  return log;
}

}  // namespace

using platform::engine::Renderer;

std::vector<std::string>& MaterialSetter::TextureNames() {
  static std::vector<std::string> names;
  return names;
}

void MaterialSetter::SetMaterial(std::shared_ptr<platform::engine::Material> material) {
  // Setting the same material again is a no-op, so an active swap and the shared copy both survive
  // it.
  if (material == _previewMaterial) return;
  // Reverting has to happen while _materialInstance still names the old shared copy, since the
  // revert compares against it to decide what to destroy. Asking CanRevert first avoids the error
  // logged when nothing is recorded.
  if (CanRevert()) RevertOriginMaterials();
  _previewMaterial = std::move(material);
  // A copy of the old preview must not be handed out for the new one.
  _materialInstance = nullptr;
}

std::shared_ptr<platform::engine::Material> MaterialSetter::MaterialInstance() {
  // Without a preview material the result stays null, and a later call tries again.
  if (!_materialInstance && _previewMaterial)
    _materialInstance = platform::engine::Material::CopyOf(*_previewMaterial);
  return _materialInstance;
}

bool MaterialSetter::IsAffected(const Renderer& renderer) const {
  const int layer = renderer.Owner().Layer();
  // The range check comes first because shifting a 32-bit value by a negative amount or by 32 and
  // more is undefined. Layer 5 tests bit 5, the mask value 32.
  if (layer < 0 || layer > 31 || (AffectedLayers & (1U << static_cast<uint32_t>(layer))) == 0) {
    return false;
  }
  return !SkipParticleSystems ||
         dynamic_cast<const platform::engine::ParticleSystemRenderer*>(&renderer) == nullptr;
}

void MaterialSetter::SetMaterial(platform::engine::GameObject& target,
                                 platform::engine::Color color, bool supportRevert,
                                 bool uniqInstance) {
  SwapMaterials(target, &color, supportRevert, uniqInstance);
}

void MaterialSetter::SetMaterial(platform::engine::GameObject& target, bool supportRevert,
                                 bool uniqInstance) {
  SwapMaterials(target, nullptr, supportRevert, uniqInstance);
}

void MaterialSetter::SwapMaterials(platform::engine::GameObject& target,
                                   const platform::engine::Color* color, bool supportRevert,
                                   bool uniqInstance) {
  core::ForEachComponentRecursive<Renderer>(
      &target, std::function<void(Renderer&)>([&](Renderer& renderer) {
        if (!IsAffected(renderer)) return;
        std::shared_ptr<platform::engine::Material> mat;
        // A separate copy lets this renderer hold its own textures and colour; otherwise all
        // affected renderers are given the one shared copy.
        if (uniqInstance) {
          if (_previewMaterial) mat = platform::engine::Material::CopyOf(*_previewMaterial);
        } else {
          mat = MaterialInstance();
        }
        std::shared_ptr<platform::engine::Material> origin;
        SetMaterial(renderer, mat, origin);
        if (color && mat) mat->SetMainColor(*color);
        // The first recorded origin is never overwritten by a later swap, so a revert goes back to
        // the material from before the first recorded one, not to an earlier preview copy.
        auto recorded = _originMaterials.find(renderer.GetInstanceID());
        if (recorded != _originMaterials.end()) {
          // A copy made by an earlier swap is replaced: nothing reverts to it.
          if (origin && origin != recorded->second.material && origin != _materialInstance) {
            platform::engine::Destroy(origin);
          }
          return;
        }
        // Without supportRevert nothing is stored, and RevertOriginMaterials will not touch this
        // renderer unless it was recorded by another swap.
        if (supportRevert) {
          _originMaterials.emplace(
              renderer.GetInstanceID(),
              Origin{std::static_pointer_cast<Renderer>(renderer.shared_from_this()), origin});
        }
      }),
      false);
}

void MaterialSetter::SetMaterial(Renderer& renderer,
                                 const std::shared_ptr<platform::engine::Material>& mat,
                                 std::shared_ptr<platform::engine::Material>& origin) {
  origin = renderer.GetMaterial();
  auto& names = TextureNames();
  // The list is static and still holds the names of the previous call, so it is emptied before
  // use.
  names.clear();
  if (origin) origin->GetTexturePropertyNames(names);
  if (mat) {
    // With no origin the list is empty, so the loop body, which dereferences origin, does not run.
    for (const auto& name : names) {
      const int id = platform::engine::Shader::PropertyToID(name);
      if (mat->HasProperty(id)) mat->SetTexture(name, origin->GetTexture(id));
    }
  }
  renderer.SetMaterial(mat);
}

void MaterialSetter::SetColor(platform::engine::GameObject& target, platform::engine::Color color) {
  core::ForEachComponentRecursive<Renderer>(&target,
                                            std::function<void(Renderer&)>([&](Renderer& renderer) {
                                              if (!IsAffected(renderer)) return;
                                              // Changes the material the renderer holds now, in
                                              // place. The earlier colour is not saved, so a
                                              // revert cannot restore it on an original material.
                                              if (auto material = renderer.GetMaterial())
                                                material->SetMainColor(color);
                                            }),
                                            false);
}

void MaterialSetter::RevertOriginMaterials() {
  if (_originMaterials.empty()) {
    MaterialSetterLog().Error("Can't revert materials");
    return;
  }
  // The records are taken out before the loop, and the explicit clear is needed because a
  // moved-from map has no guaranteed content. From here on CanRevert is false.
  auto origins = std::move(_originMaterials);
  _originMaterials.clear();
  for (auto& [id, recorded] : origins) {
    auto renderer = recorded.renderer.Target();
    // A renderer that no longer exists is skipped, and the others are still restored.
    if (!renderer) continue;
    auto current = renderer->GetMaterial();
    renderer->SetMaterial(recorded.material);
    // Destroys only a separate copy. The shared one is kept for later swaps, and the recorded
    // material may itself be the current one if something already put it back. The renderer has
    // its material again by now, so it is not left holding a destroyed one.
    if (current && current != _materialInstance && current != recorded.material)
      platform::engine::Destroy(current);
  }
}

}  // namespace game
