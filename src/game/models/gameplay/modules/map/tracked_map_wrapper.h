#pragma once

// The tracked part of the world map: read-only through TrackedMapWrapperReadonly, writable
// through TrackedMapWrapper. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class TrackedMapWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 protected:
  explicit TrackedMapWrapperReadonly(IGameplayModel& model) : GameplayWrapper(model) {}
};

class TrackedMapWrapper final : public TrackedMapWrapperReadonly {
 public:
  explicit TrackedMapWrapper(IGameplayModel& model) : TrackedMapWrapperReadonly(model) {}
};

}  // namespace game
