#pragma once

// The timed event of an object's death: it leaves the scene, and a player or a mob leaves a
// corpse.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventDie final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventDie(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // The scene processes the object's death; the object does not move on, it has left the scene.
  // A death that fails is reported with a full refresh, and the object still leaves the scene.
  // A dying player queues a PlayerDieNotification at the event's time.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
};

}  // namespace game
