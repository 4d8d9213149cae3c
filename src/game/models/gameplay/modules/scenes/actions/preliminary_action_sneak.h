#pragma once

// The hero's sneaking switched over, while the player idles dismounted in the current scene.

#include <memory>

#include "game/models/commands/preliminary_action.h"

namespace game {

struct SceneObject;

class PreliminaryActionSneak final : public PreliminaryAction {
 public:
  PreliminaryActionSneak() = default;

  // The player's object found by the last check; null before one passed.
  const std::shared_ptr<SceneObject>& Player() const noexcept { return _player; }

  // The current scene (code 0), the player's object in it (code 0), which it remembers; the
  // player idle without a next state (code 3), and dismounted.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The hero's IsSneaking inverted; OnObjectChanged with the remembered object is queued.
  void Apply(IGameplayModel& model) override;
  // The "s" part, an empty record.
  PreliminaryActionDto ToDto() const override;

 private:
  // Set by the check, which the queue runs on the same action just before Apply.
  mutable std::shared_ptr<SceneObject> _player;
};

}  // namespace game
