#pragma once

// The timed event at the end of an opening: the chest the owner opened is open.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventOpen final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventOpen(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // Opens the chest of the owner's Opening part through the scene, then moves the owner on and
  // announces it. A chest that is gone or cannot be opened (no storage, keys missing) is not
  // opened: an error is logged and a full refresh asked for.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
};

}  // namespace game
