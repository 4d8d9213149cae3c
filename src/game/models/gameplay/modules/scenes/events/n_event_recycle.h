#pragma once

// The timed event at the end of a recycler's run: the run is finished and the next item of the
// same type starts where it can.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventRecycle final : public NEventBase<IGameplayModel> {
 public:
  // ArgumentNullException "recycler" without an object.
  NEventRecycle(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> recycler);

  std::string ToJson() const override;

 protected:
  // Finishes the run at the event's time and starts the next one through the player's recycling.
  // When the next run cannot start (a step failed), the run is finished alone, with an error
  // logged and a full refresh asked for, so the event is not found again; when that fails too, the
  // run is dropped, reported likewise.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
  const std::shared_ptr<SceneObject> _recycler;
};

}  // namespace game
