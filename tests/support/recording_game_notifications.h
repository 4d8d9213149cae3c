#pragma once

// A game notification service that records each notification queued, in order, from any
// thread; while `fail` is set, Enqueue throws std::runtime_error "notifications down" instead.
// Queues, pauses and resumes are also recorded in one order ("enqueue", "pause", "resume"); the
// display callback is kept (Callback()), and the pause is a flag that GetStatus reports.
// TopMessages gives the texts of the top notifications queued.

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/models/common/game_notification_service.h"
#include "game/view_models/common/top_game_notification.h"

namespace game::test {

class RecordingGameNotifications : public IGameNotificationService {
 public:
  void Enqueue(std::shared_ptr<const IGameNotification> notification) override {
    if (fail) throw std::runtime_error("notifications down");
    std::lock_guard lock(_mutex);
    _queued.push_back(std::move(notification));
    _calls.emplace_back("enqueue");
  }
  void RegisterEnqueueCallback(EnqueueCallback callback) override {
    std::lock_guard lock(_mutex);
    _callback = std::move(callback);
  }
  void UnregisterCallback() override {
    std::lock_guard lock(_mutex);
    _callback = nullptr;
  }
  void PauseEnqueue() override {
    paused = true;
    std::lock_guard lock(_mutex);
    _calls.emplace_back("pause");
  }
  void ResumeEnqueue() override {
    paused = false;
    std::lock_guard lock(_mutex);
    _calls.emplace_back("resume");
  }
  bool GetStatus() const override { return paused; }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  // The pauses and resumes of Calls(), in order.
  std::vector<std::string> Pauses() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> pauses;
    for (const auto& call : _calls) {
      if (call != "enqueue") pauses.push_back(call);
    }
    return pauses;
  }

  std::vector<std::shared_ptr<const IGameNotification>> Queued() const {
    std::lock_guard lock(_mutex);
    return _queued;
  }
  // The messages of the top notifications queued, in order.
  std::vector<std::string> TopMessages() const {
    std::vector<std::string> texts;
    for (const auto& queued : Queued()) {
      if (const auto* top = dynamic_cast<const TopGameNotification*>(queued.get())) {
        texts.push_back(top->Message());
      }
    }
    return texts;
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
  std::vector<std::string> _calls;
  EnqueueCallback _callback;
};

}  // namespace game::test
