/*
 * Applies the picked material through MaterialSetter and takes it back when the entry is empty or
 * the component is disabled. Both ways back ask CanRevert first, because nothing may have been
 * applied yet.
 */
#include "game/views/common/widgets/bool_material_binding.h"

#include "platform/engine/game_object.h"

namespace game {

void BoolMaterialBinding::OnDisabled() {
  MultiValueBinding::OnDisabled();
  if (MaterialSetter.CanRevert()) MaterialSetter.RevertOriginMaterials();
}

void BoolMaterialBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Material>& value) {
  if (auto material = value.Get()) {
    MaterialSetter.SetMaterial(material);
    // Renderers are touched only when there is an owner whose tree can be walked; revert support
    // is requested here, and the other branch and OnDisabled rely on it.
    if (HasOwner())
      MaterialSetter.SetMaterial(Owner(), /*supportRevert=*/true, /*uniqInstance=*/true);
  } else if (MaterialSetter.CanRevert()) {
    MaterialSetter.RevertOriginMaterials();
  }
}

}  // namespace game
