#pragma once

// The timed event of an idle object whose next state is due: the object moves on to it.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

struct SceneObject;

class NEventStateReset final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventStateReset(base::DateTime time, std::shared_ptr<SceneObject> owner);

 protected:
  // Moves the owner on and announces it.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
