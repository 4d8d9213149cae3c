#pragma once

// Conversions between the model's map units and the engine's world units: one map unit is two
// engine units; the ground plane is the engine's x and z, with y up. Float-to-integer
// conversions truncate toward zero through TruncateToInt32.

#include <cstdint>
#include <memory>

#include "game/models/common/vec2_double.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "platform/engine/vector.h"

namespace game {

class MapPosExtension {
 public:
  static constexpr double Map2Unit = 2.0;
  static constexpr double Unit2Map = 0.5;

  // 2 × value in double precision, then narrowed.
  static float ToEngine(double value);
  // 2 × value, truncated toward zero.
  static int32_t ToEngine(float value);
  static int32_t ToEngine(int32_t value);
  static double FromEngine(float value);

  static platform::engine::Vector3 ToVector3(const Vec2IntRef& mapPos);
  static platform::engine::Vector3 ToVector3(const Vec2Int& mapPos);
  // The components narrowed to float before doubling.
  static platform::engine::Vector3 ToVector3(const Vec2DoubleRef& mapPos);
  static platform::engine::Vector3 ToVector3(const Vec2Double& mapPos);
  static platform::engine::Vector3 ToVector3(const Vec2Double& mapPos, float y);
  // (x × 0.5, z × 0.5); the height is dropped.
  static std::shared_ptr<Vec2DoubleRef> ToVec2DoubleRef(const platform::engine::Vector3& position);
};

}  // namespace game
