#pragma once

// The timed event at the end of the player's mounting: the transport is mounted.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct SceneObject;

class NEventMount final : public NEventBase<IGameplayModel> {
 public:
  // ArgumentNullException "owner" without an object.
  NEventMount(base::DateTime time, std::shared_ptr<SceneObject> owner);

  std::string ToJson() const override;

 protected:
  // Requires the owner's Mount part and mounts its transport when the player still has it; the
  // owner moves on either way, and the transports and the owner are announced.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<SceneObject> _owner;
};

}  // namespace game
