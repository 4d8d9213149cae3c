/*
 * Buffers notifications until a callback is registered and delivery is not paused, then passes
 * them to that callback. Enqueue and ResumeEnqueue go through the main thread event queue, while
 * registration delivers the backlog directly. One lock guards the backlog, the callback and the
 * pause flag, and the callback itself runs outside it.
 */
#include "game/view_models/modules/notifications/game/game_notification_service.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& GameNotificationServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("GameNotificationService");
  return log;
}

}  // namespace

void GameNotificationService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
}

base::Task GameNotificationService::OnUninitialize() {
  std::deque<std::shared_ptr<const IGameNotification>> released;
  {
    // Swapping moves the backlog into a local, so the notifications are destroyed after the lock
    // is released.
    std::lock_guard lock(_lock);
    released.swap(_held);
  }
  return Service::OnUninitialize();
}

// The returned holder shares ownership, so the callback stays alive during a call even if it is
// unregistered meanwhile.
GameNotificationService::CallbackHolder GameNotificationService::CurrentCallback() const {
  std::lock_guard lock(_lock);
  return _callback;
}

void GameNotificationService::Enqueue(std::shared_ptr<const IGameNotification> notification) {
  {
    std::lock_guard lock(_lock);
    if (!_callback || _paused) {
      _held.push_back(std::move(notification));
      return;
    }
  }
  // A weak pointer keeps the queued task from prolonging the service's life. The service must be
  // owned by a shared_ptr for shared_from_this to work.
  std::weak_ptr<GameNotificationService> weak =
      std::static_pointer_cast<GameNotificationService>(shared_from_this());
  _mainThreadEvents->DispatchOrEnqueue("GameNotificationServeice.EnqueueNotification",
                                       [weak, notification = std::move(notification)] {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         // Detached since: the notification is dropped.
                                         if (CallbackHolder callback = self->CurrentCallback())
                                           (*callback)(notification);
                                       });
}

void GameNotificationService::RegisterEnqueueCallback(EnqueueCallback callback) {
  if (!callback) throw base::ArgumentNullException("callback");
  bool refused = false;
  bool deliver = false;
  {
    std::lock_guard lock(_lock);
    // The first callback wins; a second is refused with a warning until UnregisterCallback runs.
    if (_callback) {
      refused = true;
    } else {
      _callback = std::make_shared<const EnqueueCallback>(std::move(callback));
      deliver = !_held.empty() && !_paused;
    }
  }
  if (refused) {
    GameNotificationServiceLog().Warn("Distribute callback already register");
    return;
  }
  // Called after the lock is released, as EnqueueAllNotifications takes it itself.
  if (deliver) EnqueueAllNotifications();
}

void GameNotificationService::UnregisterCallback() {
  // Declared before the lock guard and so destroyed after it, which keeps the callback's
  // destructor outside the lock.
  CallbackHolder released;
  std::lock_guard lock(_lock);
  released.swap(_callback);
}

void GameNotificationService::PauseEnqueue() {
  std::lock_guard lock(_lock);
  _paused = true;
}

void GameNotificationService::ResumeEnqueue() {
  {
    std::lock_guard lock(_lock);
    _paused = false;
    if (_held.empty()) return;
  }
  std::weak_ptr<GameNotificationService> weak =
      std::static_pointer_cast<GameNotificationService>(shared_from_this());
  _mainThreadEvents->DispatchOrEnqueue("GameNotificationServeice.EnqueueAllNotifications", [weak] {
    auto self = weak.lock();
    // Delivery may have been paused again before this task ran; the backlog then stays held.
    if (!self || self->GetStatus()) return;
    self->EnqueueAllNotifications();
  });
}

bool GameNotificationService::GetStatus() const {
  std::lock_guard lock(_lock);
  return _paused;
}

void GameNotificationService::EnqueueAllNotifications() {
  std::vector<std::shared_ptr<const IGameNotification>> taken;
  CallbackHolder callback;
  {
    std::lock_guard lock(_lock);
    callback = _callback;
    if (callback) {
      taken.assign(_held.begin(), _held.end());
      _held.clear();
    }
  }
  if (!callback) {
    GameNotificationServiceLog().Warn("Distribute callback not register");
    return;
  }
  for (size_t i = 0; i < taken.size(); ++i) {
    try {
      (*callback)(taken[i]);
    } catch (...) {
      std::lock_guard lock(_lock);
      // If the second of four notifications throws, the third and fourth return to the front,
      // ahead of newer arrivals; the second is not retried.
      _held.insert(_held.begin(), taken.begin() + static_cast<std::ptrdiff_t>(i) + 1, taken.end());
      throw;
    }
  }
}

}  // namespace game
