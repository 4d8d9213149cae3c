#pragma once

// The application service that holds in-game notifications while no display is attached or
// while delivery is paused, and otherwise hands each one to the display callback on the main
// thread. The held list, the callback and the paused flag share one lock, and nothing outside
// is called under it, so Enqueue may come from any thread.

#include <deque>
#include <memory>
#include <mutex>

#include "base/task.h"
#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/game_notification_service.h"

namespace game {

class GameNotificationService final : public core::Service, public IGameNotificationService {
 public:
  GameNotificationService() = default;

  void Enqueue(std::shared_ptr<const IGameNotification> notification) override;
  void RegisterEnqueueCallback(EnqueueCallback callback) override;
  void UnregisterCallback() override;
  void PauseEnqueue() override;
  void ResumeEnqueue() override;
  bool GetStatus() const override;

 protected:
  void GetServices(core::Services& services) override;
  // Clears the held list; the callback and the paused flag stay.
  base::Task OnUninitialize() override;

 private:
  using CallbackHolder = std::shared_ptr<const EnqueueCallback>;

  // Hands every held notification to the callback in order of arrival. A throwing delivery
  // puts back only the notifications after it, ahead of any held since, and propagates.
  void EnqueueAllNotifications();
  CallbackHolder CurrentCallback() const;

  mutable std::mutex _lock;
  std::deque<std::shared_ptr<const IGameNotification>> _held;
  CallbackHolder _callback;
  bool _paused = false;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

}  // namespace game
