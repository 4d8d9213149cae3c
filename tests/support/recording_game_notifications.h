#pragma once

// A game notification service that records each notification queued, in order, from any
// thread; while `fail` is set, Enqueue throws std::runtime_error "notifications down" instead.
// The display callback is kept (Callback()), and the pause is a flag that GetStatus reports.

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/models/common/game_notification_service.h"

namespace game::test {

class RecordingGameNotifications : public IGameNotificationService {
 public:
  void Enqueue(std::shared_ptr<const IGameNotification> notification) override {
    if (fail) throw std::runtime_error("notifications down");
    std::lock_guard lock(_mutex);
    _queued.push_back(std::move(notification));
  }
  void RegisterEnqueueCallback(EnqueueCallback callback) override {
    std::lock_guard lock(_mutex);
    _callback = std::move(callback);
  }
  void UnregisterCallback() override {
    std::lock_guard lock(_mutex);
    _callback = nullptr;
  }
  void PauseEnqueue() override { paused = true; }
  void ResumeEnqueue() override { paused = false; }
  bool GetStatus() const override { return paused; }

  std::vector<std::shared_ptr<const IGameNotification>> Queued() const {
    std::lock_guard lock(_mutex);
    return _queued;
  }
  EnqueueCallback Callback() const {
    std::lock_guard lock(_mutex);
    return _callback;
  }

  std::atomic<bool> fail{false};
  std::atomic<bool> paused{false};

 private:
  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<const IGameNotification>> _queued;
  EnqueueCallback _callback;
};

}  // namespace game::test
