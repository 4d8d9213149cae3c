#pragma once

// Physics: trigger volumes, 3D colliders with a nearest-hit ray cast, and 2D colliders in the
// z = 0 plane with a point test. A collider entering or leaving an object's trigger volume is told
// to every component of that object that handles triggers, disabled ones included, while the
// object is active in the hierarchy. Casts see the colliders that are enabled on active objects.
// Box colliders are taken as axis-aligned (the object's rotation is not applied). A test or the
// headless client's script plays the physics. Main thread.

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/vector.h"

namespace platform::engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  // The plane through `inPoint` with the unit normal `inNormal`.
  Plane(Vector3 inNormal, Vector3 inPoint);
  // The distance along the ray to the plane; false when the ray is parallel to it or meets it
  // behind its origin.
  bool Raycast(const Ray& ray, float& enter) const;

  Vector3 normal;
  float distance = 0.0f;
};

class Collider : public Component {
 public:
  bool IsTrigger = false;

  // The distance along the ray to the collider's surface, or a negative value for a miss.
  virtual float IntersectRay(const Ray& /*ray*/) const { return -1.0f; }

  ENGINE_COMPONENT(Collider, Component, EF(IsTrigger));

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider final : public Collider {
 public:
  Vector3 Center;
  Vector3 Size = Vector3::One();

  float IntersectRay(const Ray& ray) const override;

  ENGINE_COMPONENT(BoxCollider, Collider, EF(Center), EF(Size));
};

class SphereCollider final : public Collider {
 public:
  Vector3 Center;
  float Radius = 0.5f;

  float IntersectRay(const Ray& ray) const override;

  ENGINE_COMPONENT(SphereCollider, Collider, EF(Center), EF(Radius));
};

class Collider2D : public Component {
 public:
  virtual bool OverlapPoint(Vector2 /*point*/) const { return false; }

  ENGINE_COMPONENT(Collider2D, Component);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 Offset;
  Vector2 Size{1.0f, 1.0f};

  bool OverlapPoint(Vector2 point) const override;

  ENGINE_COMPONENT(BoxCollider2D, Collider2D, EF(Offset), EF(Size));
};

class CircleCollider2D final : public Collider2D {
 public:
  Vector2 Offset;
  float Radius = 0.5f;

  bool OverlapPoint(Vector2 point) const override;

  ENGINE_COMPONENT(CircleCollider2D, Collider2D, EF(Offset), EF(Radius));
};

struct RaycastHit {
  std::shared_ptr<Collider> collider;
  Vector3 point;
  float distance = 0.0f;
};

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) = 0;
};

class Physics {
 public:
  // Answer whether a handler was told.
  static bool TriggerEnter(GameObject& volume, Collider& other);
  static bool TriggerExit(GameObject& volume, Collider& other);
  // The nearest collider on the mask's engine layers that the ray meets within `maxDistance`.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask = -1);
  // The first 2D collider on the mask's engine layers that holds the point, in enabling order.
  static std::shared_ptr<Collider2D> OverlapPoint2D(Vector2 point, int32_t layerMask = -1);
};

}  // namespace platform::engine
