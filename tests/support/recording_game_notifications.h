#pragma once

// A game notification service that records each notification queued, in order, from any
// thread; while `fail` is set, Enqueue throws std::runtime_error "notifications down" instead.
// Pauses and resumes are recorded in the same order ("pause", "resume", "enqueue").

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/models/common/game_notification_service.h"

namespace game::test {

class RecordingGameNotifications : public IGameNotificationService {
 public:
  void Enqueue(std::shared_ptr<const IGameNotification> notification) override {
    if (fail) throw std::runtime_error("notifications down");
    std::lock_guard lock(_mutex);
    _queued.push_back(std::move(notification));
    _calls.emplace_back("enqueue");
  }
  void PauseEnqueue() override {
    std::lock_guard lock(_mutex);
    _calls.emplace_back("pause");
  }
  void ResumeEnqueue() override {
    std::lock_guard lock(_mutex);
    _calls.emplace_back("resume");
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

  std::vector<std::shared_ptr<const IGameNotification>> Queued() const {
    std::lock_guard lock(_mutex);
    return _queued;
  }

  std::atomic<bool> fail{false};

 private:
  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<const IGameNotification>> _queued;
  std::vector<std::string> _calls;
};

}  // namespace game::test
