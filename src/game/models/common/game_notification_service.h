#pragma once

// In-game notifications of the player (a crafted item, a learnt blueprint, a banner text) and
// the service that queues them for the screens. Implemented by the gameplay model. Any thread.

#include <memory>

namespace game {

// Marks the records that the game notification service queues.
class IGameNotification {
 public:
  virtual ~IGameNotification() = default;
};

class IGameNotificationService {
 public:
  virtual ~IGameNotificationService() = default;

  // Queues `notification` for display.
  virtual void Enqueue(std::shared_ptr<const IGameNotification> notification) = 0;
  // From now on notifications are held.
  virtual void PauseEnqueue() = 0;
  // Ends the pause and delivers what was held.
  virtual void ResumeEnqueue() = 0;
};

}  // namespace game
