#pragma once

// Scene objects that disappear: after Hide they show their destroyed look and either vanish after
// the given time or, with a replace shader, fade their renderers' materials out after a pause;
// independently, while they stand between the camera and the hero they turn see-through down to
// Min and come back up to Max. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/nav_mesh_obstacle.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/routines.h"

namespace game {

class SceneObjectDisappearer : public platform::engine::Component {
 public:
  std::vector<std::string> _parameters;
  std::vector<platform::engine::ObjectRef<platform::engine::Renderer>> _renderers;
  platform::engine::ObjectRef<platform::engine::Animator> _destroyAnimator;
  // The fading shader's name; none when empty.
  std::string _replaceShader;
  platform::engine::ObjectRef<platform::engine::GameObject> _undamagedObject;
  platform::engine::ObjectRef<platform::engine::GameObject> _damagedObject;
  platform::engine::ObjectRef<platform::engine::GameObject> _vfx;
  float TimeBeforeDisappearing = 1.0f;
  bool PermanentHidden = false;
  float OcclusionSpeed = 0.0f;
  float Min = 0.15f;
  float Max = 1.0f;
  // Set by the camera's occlusion test for this frame; cleared by HideInFront.
  bool Hidden = false;

  // Shows the destroyed look and lets the object disappear over `time` seconds.
  void Hide(float time);
  // One frame of the see-through fade, down while Hidden and up otherwise.
  void HideInFront();
  bool FullVisible() const { return _transparent >= Max; }
  float Transparent() const { return _transparent; }

  ENGINE_COMPONENT(SceneObjectDisappearer, Component, EF(_parameters), EF(_renderers),
                   EF(_destroyAnimator), EF(_replaceShader), EF(_undamagedObject),
                   EF(_damagedObject), EF(_vfx), EF(TimeBeforeDisappearing), EF(PermanentHidden),
                   EF(OcclusionSpeed), EF(Min), EF(Max));

 protected:
  void OnStart() override;

 private:
  platform::engine::Routine FadeRoutine(float time);
  void SetParameters(float value);

  float _transparent = 1.0f;
};

// A disappearer whose navigation obstacle an animation event removes.
class ObstacleSceneObjectDisappearer final : public SceneObjectDisappearer {
 public:
  platform::engine::ObjectRef<platform::engine::NavMeshObstacle> Obstacle;

  void OnAnimationObstacleRemoved();

  ENGINE_COMPONENT(ObstacleSceneObjectDisappearer, SceneObjectDisappearer, EF(Obstacle),
                   EM(OnAnimationObstacleRemoved));
};

}  // namespace game
