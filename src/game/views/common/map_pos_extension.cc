/*
 * Scales positions between map and engine units and moves the map's Y onto the engine's z axis.
 * The argument type picks the ToEngine overload and with it the result: a double gives a float,
 * while a float or an integer gives a truncated integer.
 */
#include "game/views/common/map_pos_extension.h"

#include "game/models/common/extensions/checked_conversion.h"

namespace game {

float MapPosExtension::ToEngine(double value) { return static_cast<float>(value * Map2Unit); }

int32_t MapPosExtension::ToEngine(float value) {
  // For example 1.3 doubles to 2.6 and gives 2, and -1.3 gives -2.
  return TruncateToInt32(static_cast<float>(value * static_cast<float>(Map2Unit)));
}

// Passes through float, which holds every integer exactly only up to 16777216 in magnitude.
int32_t MapPosExtension::ToEngine(int32_t value) { return ToEngine(static_cast<float>(value)); }

double MapPosExtension::FromEngine(float value) { return value * Unit2Map; }

platform::engine::Vector3 MapPosExtension::ToVector3(const Vec2IntRef& mapPos) {
  // Doubles before narrowing to float, unlike the overloads for double vectors, which narrow
  // first.
  return {static_cast<float>(mapPos.X * Map2Unit), 0.0f, static_cast<float>(mapPos.Y * Map2Unit)};
}

platform::engine::Vector3 MapPosExtension::ToVector3(const Vec2Int& mapPos) {
  return {static_cast<float>(mapPos.X() * Map2Unit), 0.0f,
          static_cast<float>(mapPos.Y() * Map2Unit)};
}

platform::engine::Vector3 MapPosExtension::ToVector3(const Vec2DoubleRef& mapPos) {
  const auto unit = static_cast<float>(Map2Unit);
  return {static_cast<float>(mapPos.X) * unit, 0.0f, static_cast<float>(mapPos.Y) * unit};
}

platform::engine::Vector3 MapPosExtension::ToVector3(const Vec2Double& mapPos) {
  const auto unit = static_cast<float>(Map2Unit);
  return {static_cast<float>(mapPos.X()) * unit, 0.0f, static_cast<float>(mapPos.Y()) * unit};
}

platform::engine::Vector3 MapPosExtension::ToVector3(const Vec2Double& mapPos, float y) {
  const auto unit = static_cast<float>(Map2Unit);
  // The height is taken as given, already in engine units, and is not doubled.
  return {static_cast<float>(mapPos.X()) * unit, y, static_cast<float>(mapPos.Y()) * unit};
}

std::shared_ptr<Vec2DoubleRef> MapPosExtension::ToVec2DoubleRef(
    const platform::engine::Vector3& position) {
  // Undoes ToVector3: map (3, 4) becomes engine (6, 0, 8), and halving x and z gives (3, 4) again.
  return std::make_shared<Vec2DoubleRef>(position.x * Unit2Map, position.z * Unit2Map);
}

}  // namespace game
