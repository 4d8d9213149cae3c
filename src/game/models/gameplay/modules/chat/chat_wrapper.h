#pragma once

// The chat rooms of the composite model: read-only through ChatWrapperReadonly, writable through
// ChatWrapper. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ChatWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 protected:
  explicit ChatWrapperReadonly(IGameplayModel& model) : GameplayWrapper(model) {}
};

class ChatWrapper final : public ChatWrapperReadonly {
 public:
  explicit ChatWrapper(IGameplayModel& model) : ChatWrapperReadonly(model) {}
};

}  // namespace game
