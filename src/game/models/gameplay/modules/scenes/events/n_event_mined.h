#pragma once

// The timed event of a mined-out resource: it leaves the scene.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventMined final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventMined(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's Mined part, removes the object it names from the scene, moves the owner
  // on and raises the scenes' changed event. An object that is already gone is not removed (an
  // error is logged and a full refresh asked for); the owner still moves on.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
};

}  // namespace game
