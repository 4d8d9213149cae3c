#pragma once

// The cache of moving players' public records. Built with the gameplay model. The records and
// the cache's reads come with the world map's moving players; until then the two faces name the
// part only.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class IMovingUserNoteWrapperReadonly {
 public:
  virtual ~IMovingUserNoteWrapperReadonly() = default;
};

class IMovingUserNoteWrapper : public virtual IMovingUserNoteWrapperReadonly {};

class MovingUserNoteWrapper final : public GameplayWrapper<IGameplayModel>,
                                    public virtual IMovingUserNoteWrapper {
 public:
  explicit MovingUserNoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
