#pragma once

// The timed event at the end of using an object; using the bed restores the hero.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;

class NEventUse final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventUse(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

  // The bed's work at `now`: the hero's health, hunger and thirst filled and the curse lifted,
  // the bed's last use set to `now`, the two in-game notifications queued and the device's
  // bed-ready push planned.
  static void ProcessBed(IGameplayModel& model, base::DateTime now);

 protected:
  // Requires the owner's Using part; a used object of exactly the bed's type runs ProcessBed at
  // `fromDate`, the model's time before this event. The owner then moves on and is announced. A
  // used object that is gone is skipped with an error logged and a full refresh asked for.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _scene;
};

}  // namespace game
