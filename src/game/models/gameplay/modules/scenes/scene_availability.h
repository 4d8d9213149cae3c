#pragma once

// What the rest of the model asks of a scene's availability record: which of its resources the
// player can gather now. The scene model computes it; the record belongs to its scene wrapper.

namespace game {

class ISceneAvailability {
 public:
  virtual ~ISceneAvailability() = default;

  // Rebuilds the player's inventory facts and updates every object of the scene.
  virtual void UpdateAll() = 0;
};

}  // namespace game
