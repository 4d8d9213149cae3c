#pragma once

// The signed-in player's skills, over the player's data.

#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISpSkillsWrapperReadonly {
 public:
  virtual ~ISpSkillsWrapperReadonly() = default;

  // A skill's experience or level changed. Handlers subscribe through the read-only face, hence
  // mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SkillsWrapper.OnChanged"};
};

class SpSkillsWrapper final : public UserGameplayWrapper, public virtual ISpSkillsWrapperReadonly {
 public:
  // The player's model does not hand this wrapper the user id: UserId() is 0.
  SpSkillsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, /*userId=*/0, std::move(gameData)) {}
};

}  // namespace game
