/*
 * Answers ray and point queries against colliders and hands trigger events to an object's
 * handlers. Colliders join a static list for their kind in OnEnable and leave it in OnDisable.
 * Raycast and OverlapPoint2D walk a copy of that list, filter by active state and layer, and then
 * ask each collider's own shape test. The ray tests here answer a distance along the ray, 0 when
 * it starts inside the shape, and -1 for a miss. The lists have no lock.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace platform::engine {
namespace {

// The answer tells whether an active volume had a handler, not whether the handler succeeded: an
// exception is logged and the next handler still runs. The shared pointers keep the handlers alive
// even if one of them destroys another.
template <class F>
bool DeliverTrigger(GameObject& volume, F&& call) {
  if (!volume.ActiveInHierarchy()) return false;
  std::vector<std::shared_ptr<ITriggerHandler>> handlers;
  volume.GetComponents(handlers);
  for (const auto& handler : handlers) {
    try {
      call(*handler);
    } catch (...) {
      // A cross-cast from the interface to the component side of the same object, which supplies
      // the type and owner for the message.
      const auto& failed = dynamic_cast<const Component&>(*handler);
      std::string where = base::TypeName(typeid(failed), true);
      if (failed.HasOwner()) where += " (" + ObjectPath(failed.Owner()) + ")";
      Console::Error(where + ": " + base::DescribeException(std::current_exception()));
    }
  }
  return !handlers.empty();
}

template <class T>
std::vector<ObjectRef<T>>& LiveColliders() {
  static std::vector<ObjectRef<T>> colliders;  // main thread only
  return colliders;
}

template <class T>
void AddLiveCollider(T& collider) {
  auto& live = LiveColliders<T>();
  std::erase_if(live, [](const ObjectRef<T>& c) { return !c.Get(); });
  live.emplace_back(std::static_pointer_cast<T>(collider.shared_from_this()));
}

template <class T>
void RemoveLiveCollider(const T& collider) {
  // Removes the collider by address and, in the same sweep, entries whose object is destroyed or
  // gone.
  std::erase_if(LiveColliders<T>(), [&collider](const ObjectRef<T>& c) {
    auto live = c.Get();
    return !live || live.get() == &collider;
  });
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool OnMask(const Component& collider, int32_t layerMask) {
  const int layer = collider.Owner().Layer();
  // The range test must come before the shift, since shifting 32 bits by a negative amount or by
  // 32 or more is undefined. Layer 5 with mask 0x20 shifts down to 1 and passes.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) >> layer & 1u) != 0;
}

}  // namespace

// A point p lies on the plane when Dot(normal, p) + distance is 0. Normal (0, 1, 0) through (0, 2,
// 0) gives distance -2.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal), distance(-Dot(inNormal, inPoint)) {}

// enter is written even when the answer is false: 0 for a parallel ray, negative for a plane
// behind the origin. For the plane y = 2, a ray from (0, 5, 0) along (0, -1, 0) has along -1 and
// from -3, so enter is 3.
bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Dot(ray.direction, normal);
  const float from = -Dot(ray.origin, normal) - distance;
  if (std::abs(along) < 1e-12f) {
    enter = 0.0f;
    return false;
  }
  enter = from / along;
  return enter > 0.0f;
}

void Collider::OnEnable() { AddLiveCollider<Collider>(*this); }
void Collider::OnDisable() { RemoveLiveCollider<Collider>(*this); }
void Collider2D::OnEnable() { AddLiveCollider<Collider2D>(*this); }
void Collider2D::OnDisable() { RemoveLiveCollider<Collider2D>(*this); }

// A slab test against a box along the world axes: near is the latest entry and far the earliest
// exit over the three axes. A box from 2 to 4 on x, met along +x from 0, gives near 2 and answers
// 2; from 3 it gives near -1 and far 1, and answers 0.
float BoxCollider::IntersectRay(const Ray& ray) const {
  const Vector3 scale = GetTransform().LossyScale();
  const Vector3 center = GetTransform().TransformPoint(Center);
  const Vector3 half{std::abs(Size.x * scale.x) * 0.5f, std::abs(Size.y * scale.y) * 0.5f,
                     std::abs(Size.z * scale.z) * 0.5f};
  float near = -INFINITY;
  float far = INFINITY;
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float low[3] = {center.x - half.x, center.y - half.y, center.z - half.z};
  const float high[3] = {center.x + half.x, center.y + half.y, center.z + half.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A parallel ray either lies between the two faces, and this axis sets no limit, or misses the
    // box. Dividing by a zero direction could give NaN.
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return -1.0f;
      continue;
    }
    float t1 = (low[axis] - origin[axis]) / direction[axis];
    float t2 = (high[axis] - origin[axis]) / direction[axis];
    // Travelling down the axis, the ray meets the high face first; the swap keeps t1 as the entry.
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return -1.0f;
  }
  if (far < 0.0f) return -1.0f;
  return near >= 0.0f ? near : 0.0f;
}

// Solves a quadratic whose leading coefficient is taken as 1, so ray.direction must have unit
// length. For radius 1 centred 5 ahead, b is -5, c is 24 and the root is 1, which answers 4.
float SphereCollider::IntersectRay(const Ray& ray) const {
  const Vector3 scale = GetTransform().LossyScale();
  // The largest axis scale counts, so an uneven scale still gives a sphere: radius 0.5 at (1, 2,
  // 4) becomes 2.
  const float radius = Radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  const Vector3 offset = ray.origin - GetTransform().TransformPoint(Center);
  const float b = Dot(offset, ray.direction);
  const float c = Dot(offset, offset) - radius * radius;
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return -1.0f;
  const float root = std::sqrt(discriminant);
  // Even the farther crossing is behind the origin.
  if (-b + root < 0.0f) return -1.0f;
  return -b - root >= 0.0f ? -b - root : 0.0f;
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
  const Vector3 scale = GetTransform().LossyScale();
  const Vector3 center = GetTransform().TransformPoint(Vector3{Offset.x, Offset.y, 0});
  return std::abs(point.x - center.x) <= std::abs(Size.x * scale.x) * 0.5f &&
         std::abs(point.y - center.y) <= std::abs(Size.y * scale.y) * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
  const Vector3 scale = GetTransform().LossyScale();
  const Vector3 center = GetTransform().TransformPoint(Vector3{Offset.x, Offset.y, 0});
  const float radius = Radius * std::max(std::abs(scale.x), std::abs(scale.y));
  const float dx = point.x - center.x;
  const float dy = point.y - center.y;
  return dx * dx + dy * dy <= radius * radius;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
  bool found = false;
  const auto live = LiveColliders<Collider>();  // a copy: nothing runs during the cast
  for (const auto& ref : live) {
    auto collider = ref.Get();
    if (!collider || !collider->IsActiveAndEnabled() || !OnMask(*collider, layerMask)) continue;
    const float distance = collider->IntersectRay(ray);
    // A hit must be strictly nearer to replace the last, so at equal distances the earlier
    // collider in the list wins. hit.distance is read only once found is set, and a cast that
    // finds nothing leaves the caller's hit unchanged.
    if (distance < 0.0f || distance > maxDistance || (found && distance >= hit.distance)) continue;
    hit = RaycastHit{collider, ray.GetPoint(distance), distance};
    found = true;
  }
  return found;
}

// The first match in list order wins, which is the collider enabled earliest; depth plays no part.
std::shared_ptr<Collider2D> Physics::OverlapPoint2D(Vector2 point, int32_t layerMask) {
  const auto live = LiveColliders<Collider2D>();
  for (const auto& ref : live) {
    auto collider = ref.Get();
    if (!collider || !collider->IsActiveAndEnabled() || !OnMask(*collider, layerMask)) continue;
    if (collider->OverlapPoint(point)) return collider;
  }
  return nullptr;
}

bool Physics::TriggerEnter(GameObject& volume, Collider& other) {
  return DeliverTrigger(volume, [&](ITriggerHandler& handler) { handler.OnTriggerEnter(other); });
}

bool Physics::TriggerExit(GameObject& volume, Collider& other) {
  return DeliverTrigger(volume, [&](ITriggerHandler& handler) { handler.OnTriggerExit(other); });
}

}  // namespace platform::engine
