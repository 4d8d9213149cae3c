#pragma once

// In-game notification that the hero reached a new level.

#include <cstdint>

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class NewLevelNotification final : public IGameNotification {
 public:
  explicit NewLevelNotification(int32_t level) : _level(level) {}

  // The level reached.
  int32_t Level() const noexcept { return _level; }

 private:
  int32_t _level;
};

}  // namespace game
