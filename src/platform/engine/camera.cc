/*
 * Maps points between world space and screen pixels, and screen points back to world rays, for
 * orthographic and perspective cameras. Both axes use one scale taken from the screen's height;
 * the width only places the centre. The viewport form divides the screen result by the screen's
 * size, and the ray method runs the same mapping backwards.
 */
#include "platform/engine/camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/transform.h"

namespace platform::engine {

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& transform = GetTransform();
  const Vector3 view = transform.Rotation().Inverse() * (world - transform.Position());
  const double width = PixelWidth();
  const double height = PixelHeight();
  double halfHeight = OrthographicSize;
  if (!Orthographic) {
    // Half the visible height grows with depth: a 60 degree field at depth 10 gives 10 × tan 30°,
    // about 5.77 units. Behind the camera it turns negative and mirrors x and y about the centre,
    // so only the sign of the returned z tells such a point apart.
    halfHeight = static_cast<double>(view.z) *
                 std::tan(static_cast<double>(FieldOfView) * 0.5 * std::numbers::pi / 180.0);
  }
  // A perspective point level with the camera has no finite projection; the screen's centre stands
  // in for a division by zero.
  if (halfHeight == 0.0) {
    return Vector3{static_cast<float>(width * 0.5), static_cast<float>(height * 0.5), view.z};
  }
  // With a height of 600 and an orthographic size of 5 this is 60, so a point 2 units to the right
  // lands 120 pixels right of the centre.
  const double pixelsPerUnit = height / (2.0 * halfHeight);
  return Vector3{static_cast<float>(width * 0.5 + view.x * pixelsPerUnit),
                 static_cast<float>(height * 0.5 + view.y * pixelsPerUnit), view.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 screen = WorldToScreenPoint(world);
  const float width = static_cast<float>(PixelWidth());
  const float height = static_cast<float>(PixelHeight());
  return Vector3{width > 0 ? screen.x / width : 0.5f, height > 0 ? screen.y / height : 0.5f,
                 screen.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Transform& transform = GetTransform();
  const Quaternion rotation = transform.Rotation();
  const double width = PixelWidth();
  const double height = PixelHeight();
  const double dx = static_cast<double>(screen.x) - width * 0.5;
  const double dy = static_cast<double>(screen.y) - height * 0.5;
  if (Orthographic) {
    const double unitsPerPixel = height > 0 ? 2.0 * OrthographicSize / height : 0.0;
    const Vector3 offset{static_cast<float>(dx * unitsPerPixel),
                         static_cast<float>(dy * unitsPerPixel), NearClipPlane};
    return Ray{transform.Position() + rotation * offset, rotation * Vector3{0, 0, 1}};
  }
  const double halfHeight =
      std::tan(static_cast<double>(FieldOfView) * 0.5 * std::numbers::pi / 180.0);
  const double unitsPerPixel = height > 0 ? 2.0 * halfHeight / height : 0.0;
  const double x = dx * unitsPerPixel;
  const double y = dy * unitsPerPixel;
  // The half height above is measured at distance 1, so the unscaled direction is (x, y, 1);
  // dividing by its length makes it a unit vector.
  const double length = std::sqrt(x * x + y * y + 1.0);
  const Vector3 direction{static_cast<float>(x / length), static_cast<float>(y / length),
                          static_cast<float>(1.0 / length)};
  return Ray{transform.Position(), rotation * direction};
}

}  // namespace platform::engine
