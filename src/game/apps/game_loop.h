#pragma once

// The loop service that moves work between threads and layers once per frame, on the main thread
// under the application lock; it never waits for the model.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/app/app_contracts.h"
#include "core/app/service.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_config.h"
#include "core/models/threads/main_thread.h"
#include "logging/log_manager.h"

namespace game {

// Over the model TModel (the composite model in the game, a small model in tests). The
// constructor takes the very objects registered before the loop, not pulled ones.
template <class TModel>
class BasicGameLoop final : public core::Service, public core::ILoopable {
 public:
  // Seconds between two repeated long-wait warnings.
  static constexpr float WarningPeriod = 0.1f;

  template <class... TViews>
  BasicGameLoop(std::shared_ptr<core::MainThread> mainThread,
                std::shared_ptr<core::EventQueue<TModel, TViews...>> queue)
      : _mainThread(std::move(mainThread)), _queue(queue), _tryDispatch([](void* q) {
          return static_cast<core::EventQueue<TModel, TViews...>*>(q)->TryDispatch();
        }) {}

  // deltaTime in seconds. A failure escaping a main-thread event source ends the pass.
  void Loop(float deltaTime) override {
    _mainThread->Dispatch();
    bool success = false;
    if (_tryDispatch(_queue.get())) success = true;
    UpdateSyncView(success, deltaTime);
  }

  float WaitingUserContextTime() const { return _waitingUserContextTime; }
  int32_t WaitingWarnedTimes() const { return _waitingWarnedTimes; }

 protected:
  void OnPause() override {}
  void OnResume() override {}

 private:
  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger("GameLoop");
    return log;
  }

  // Float arithmetic throughout: the threshold is milliseconds converted before dividing.
  void UpdateSyncView(bool success, float deltaTime) {
    if (success) {
      _waitingUserContextTime = 0.0f;
      _waitingWarnedTimes = 0;
      return;
    }
    const float threshold =
        static_cast<float>(core::GuardConfig::LongWaitingLockMs.load()) / 1000.0f;
    _waitingUserContextTime += deltaTime;
    if (_waitingUserContextTime < threshold) return;
    const auto n = static_cast<int32_t>((_waitingUserContextTime - threshold) / WarningPeriod);
    if (_waitingWarnedTimes < n) {
      _waitingWarnedTimes = n;
      Log().WarnFormat("UI waits for Guard too long, time = {0}", _waitingUserContextTime);
    }
  }

  const std::shared_ptr<core::MainThread> _mainThread;
  const std::shared_ptr<void> _queue;
  bool (*const _tryDispatch)(void* queue);
  float _waitingUserContextTime = 0.0f;
  int32_t _waitingWarnedTimes = 0;
};

}  // namespace game
