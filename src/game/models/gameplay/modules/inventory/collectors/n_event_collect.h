#pragma once

// The end of a collect: at the time of the collecting player object's next state, the first
// collector that handles the target collects it and the player's collect state ends.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventCollect final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without the collecting object.
  NEventCollect(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's Collect state. A target that is gone or that no collector handles is
  // left alone (a warning logged), and a collect that fails is reported with a full refresh; the
  // owner's state ends in every case and is announced.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
};

}  // namespace game
