#pragma once

// The timed event at the end of the player's mounting: the transport is mounted.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

struct SceneObject;

class NEventMount final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an object.
  NEventMount(base::DateTime time, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's Mount part and mounts its transport when the player still has it; the
  // owner moves on either way, and the transports and the owner are announced.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
