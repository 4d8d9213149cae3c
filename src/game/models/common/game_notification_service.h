#pragma once

// In-game notifications of the player (a crafted item, a learnt blueprint, a banner text) and
// the service that holds them for the one display of the screens. Enqueue from any thread.

#include <functional>
#include <memory>

namespace game {

// Marks the records that the game notification service queues.
class IGameNotification {
 public:
  virtual ~IGameNotification() = default;
};

class IGameNotificationService {
 public:
  using EnqueueCallback = std::function<void(std::shared_ptr<const IGameNotification>)>;

  virtual ~IGameNotificationService() = default;

  // Delivers the notification to the display on the main thread, or holds it while no display
  // is attached or while delivery is paused. Any thread.
  virtual void Enqueue(std::shared_ptr<const IGameNotification> notification) = 0;
  // Attaches the one display callback and delivers what was held; a second one is refused.
  virtual void RegisterEnqueueCallback(EnqueueCallback callback) = 0;
  // Detaches the callback; held notifications stay.
  virtual void UnregisterCallback() = 0;
  // From now on notifications are held.
  virtual void PauseEnqueue() = 0;
  // Ends the pause and delivers what was held, on the main thread.
  virtual void ResumeEnqueue() = 0;
  // True while paused.
  virtual bool GetStatus() const = 0;
};

}  // namespace game
