#pragma once

namespace game {

// The gameplay part of the composite model. Its parts (the player, the alliance, the notes) are
// the gameplay model's own; the transport only passes the model along.
class IGameplayModel {
 public:
  virtual ~IGameplayModel() = default;
};

}  // namespace game
