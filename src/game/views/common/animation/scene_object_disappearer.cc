/*
 * Makes scene objects vanish or turn see-through, two paths that write the same shader parameters.
 * OnStart sets the undamaged look; Hide swaps it for the damaged one and starts a routine that
 * ends by deactivating the owner. HideInFront moves a stored transparency by one step per call and
 * consumes Hidden, so the flag must be set again before each call that should fade the object
 * further.
 */
#include "game/views/common/animation/scene_object_disappearer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/host.h"
#include "platform/engine/material.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"

namespace game {
namespace {

// The rotation about the vertical axis in degrees, in [0, 360).
float DisappearerYawDegrees(const platform::engine::Quaternion& q) {
  // For w = y = 0.7071 and x = z = 0, siny is 1 and cosy is 0, which gives 90 degrees.
  const double siny = 2.0 * (q.w * q.y + q.x * q.z);
  const double cosy = 1.0 - 2.0 * (q.y * q.y + q.x * q.x);
  double degrees = std::atan2(siny, cosy) * 180.0 / 3.14159265358979323846;
  // atan2 yields -180 to 180 degrees, so -90 becomes 270.
  if (degrees < 0.0) degrees += 360.0;
  return static_cast<float>(degrees);
}

}  // namespace

void SceneObjectDisappearer::OnStart() {
  if (auto undamaged = _undamagedObject.Get()) undamaged->SetActive(true);
  if (auto damaged = _damagedObject.Get()) damaged->SetActive(false);
  if (PermanentHidden) {
    for (const auto& reference : _renderers) {
      auto renderer = reference.Get();
      if (!renderer) continue;
      const float yaw = DisappearerYawDegrees(renderer->GetTransform().Rotation());
      if (yaw > -5.0f && yaw < 95.0f) renderer->RendererEnabled = false;
    }
  } else {
    _transparent = Max;
  }
}

void SceneObjectDisappearer::Hide(float time) {
  // An object with no listed renderers ignores Hide entirely: its look is not swapped and it stays
  // active.
  if (_renderers.empty()) return;
  if (auto animator = _destroyAnimator.Get()) animator->SetEnabled(true);
  if (auto undamaged = _undamagedObject.Get()) undamaged->SetActive(false);
  if (auto damaged = _damagedObject.Get()) damaged->SetActive(true);
  if (auto vfx = _vfx.Get()) vfx->SetActive(true);
  // An owner inactive in the hierarchy gets the swapped look but no routine.
  if (Owner().ActiveInHierarchy()) StartRoutine(FadeRoutine(time));
}

platform::engine::Routine SceneObjectDisappearer::FadeRoutine(float time) {
  if (_replaceShader.empty()) {
    co_yield std::make_shared<platform::engine::WaitSeconds>(time);
    Owner().SetActive(false);
    co_return;
  }
  co_yield std::make_shared<platform::engine::WaitSeconds>(TimeBeforeDisappearing);
  for (const auto& reference : _renderers) {
    auto renderer = reference.Get();
    auto material = renderer ? renderer->GetMaterial() : nullptr;
    if (material) material->SetShaderName(_replaceShader);
  }
  // The pause counts towards the total: with a time of 3 and a pause of 1 the fade lasts 2
  // seconds, and a frame of 0.1 seconds lowers it by 0.05.
  const float duration = time - TimeBeforeDisappearing;
  float fade = 1.0f;
  while (true) {
    co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
    // The value is written before it is lowered, so the first frame gets 1 and a negative value
    // never reaches the materials.
    SetParameters(fade);
    // A fade of no length ends at once.
    fade = duration > 0.0f ? fade - platform::engine::Time::DeltaTime() / duration : -1.0f;
    if (fade < 0.0f) {
      Owner().SetActive(false);
      co_return;
    }
  }
}

void SceneObjectDisappearer::HideInFront() {
  const float step = OcclusionSpeed * platform::engine::Time::DeltaTime();
  // At a speed of 2, a frame of 0.1 seconds moves the value by 0.2: from 0.3 while Hidden it would
  // reach 0.1 and is held at a Min of 0.15.
  _transparent = std::clamp(_transparent + (Hidden ? -step : step), Min, Max);
  Hidden = false;
  SetParameters(_transparent);
}

void SceneObjectDisappearer::SetParameters(float value) {
  if (_parameters.empty()) return;
  for (const auto& reference : _renderers) {
    auto renderer = reference.Get();
    auto material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) continue;
    for (const auto& name : _parameters) {
      material->SetFloat(platform::engine::Shader::PropertyToID(name), value);
    }
  }
}

void ObstacleSceneObjectDisappearer::OnAnimationObstacleRemoved() {
  // Only the obstacle component is disabled; this does not deactivate its object.
  if (auto obstacle = Obstacle.Get()) obstacle->SetEnabled(false);
}

}  // namespace game
