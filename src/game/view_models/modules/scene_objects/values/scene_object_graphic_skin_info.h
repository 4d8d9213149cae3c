#pragma once

// The look of a scene-object type for a preview: its type and where its scale lies between the
// type's minimum (0) and maximum (1) scale. The value of the build screens' Skin properties.

#include <cstdint>

namespace game {

struct SceneObjectGraphicSkinInfo {
  SceneObjectGraphicSkinInfo() = default;
  SceneObjectGraphicSkinInfo(int32_t typeId, double scale) : TypeId(typeId), Scale(scale) {}

  // (maxScale - minScale) * Scale + minScale, computed in double and handed out as a float.
  float GetScaleFactor(double minScale, double maxScale) const {
    return static_cast<float>((maxScale - minScale) * Scale + minScale);
  }

  int32_t TypeId = 0;
  double Scale = 0;

  friend bool operator==(const SceneObjectGraphicSkinInfo&,
                         const SceneObjectGraphicSkinInfo&) = default;
};

}  // namespace game
