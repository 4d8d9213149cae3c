/*
 * Writes vectors as text and builds, combines and applies rotation quaternions. Angles come in as
 * degrees and are halved on the way to radians, since a quaternion holds the sine and cosine of
 * half the angle.
 */
#include "platform/engine/vector.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace platform::engine {
namespace {

// "%.1f" below ten decimals, more digits only where the value has them.
std::string VectorComponentText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  // Reads the text back to see whether one decimal was enough: 0.5 stays "0.5", while 0.25 does
  // not survive the rounding and is printed again as "0.25".
  if (std::strtof(text, nullptr) != value) {
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  }
  return text;
}

}  // namespace

std::string VectorText(Vector3 v) {
  return "(" + VectorComponentText(v.x) + ", " + VectorComponentText(v.y) + ", " +
         VectorComponentText(v.z) + ")";
}

std::string VectorText(Vector2 v) {
  return "(" + VectorComponentText(v.x) + ", " + VectorComponentText(v.y) + ")";
}

Quaternion Quaternion::AroundZ(float degrees) {
  // Dividing by 360 instead of 180 halves the angle: 90 degrees gives pi / 4, so z and w are both
  // about 0.707.
  const double half = degrees * std::numbers::pi / 360.0;
  return {0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
  const auto around = [](double half, int axis) {
    Quaternion q{0.0f, 0.0f, 0.0f, static_cast<float>(std::cos(half))};
    const auto s = static_cast<float>(std::sin(half));
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
    return q;
  };
  const double toHalf = std::numbers::pi / 360.0;
  // In a product the right factor turns the vector first, so this order must stay for z to come
  // before x and x before y.
  return around(degrees.y * toHalf, 1) * around(degrees.x * toHalf, 0) *
         around(degrees.z * toHalf, 2);
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u × v) + 2u × (u × v), u the vector part.
  const Vector3 u{q.x, q.y, q.z};
  const auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  // Holds the doubled cross product, which both remaining terms share. The formula keeps the
  // vector's length only if `q` is a unit quaternion.
  const Vector3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

}  // namespace platform::engine
