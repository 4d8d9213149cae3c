#pragma once

// The timed event of the end of a dismount: the player leaves its transport and idles.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

struct SceneObject;

class NEventDismount final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without the player's object.
  NEventDismount(base::DateTime time, std::shared_ptr<SceneObject> owner);

 protected:
  // The transports dismount, the player moves on; the transports' changed event, then the
  // player's object.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
