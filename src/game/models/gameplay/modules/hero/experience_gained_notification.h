#pragma once

// In-game notification of experience the hero gained; shown as a figure by the notification
// delivery.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ExperienceGainedNotification final : public IGameNotification {
 public:
  explicit ExperienceGainedNotification(double experience) : _experience(experience) {}

  double Experience() const noexcept { return _experience; }

 private:
  double _experience;
};

}  // namespace game
