#pragma once

// The loop service that moves work between threads and layers once per frame, on the main thread
// under the application lock; it never waits for the model. One pass: main-thread actions, model
// events and then view-model refreshes under read guards tried without waiting, notices to the
// views, the views' inputs to the view models, and the long-wait bookkeeping.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/app/app_contracts.h"
#include "core/app/service.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_config.h"
#include "core/models/threads/main_thread.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "logging/log_manager.h"

namespace game {

// Over the model TModel (the composite model in the game, a small model in tests). The
// constructor takes the very objects registered before the loop, not pulled ones.
template <class TModel>
class BasicGameLoop final : public core::Service, public core::ILoopable {
 public:
  // Seconds between two repeated long-wait warnings.
  static constexpr float WarningPeriod = 0.1f;

  template <class... TViews, class... TRefreshViews>
  BasicGameLoop(
      std::shared_ptr<core::MainThread> mainThread,
      std::shared_ptr<core::EventQueue<TModel, TViews...>> queue,
      std::shared_ptr<core::RefreshableViewModelQueue<TModel, TRefreshViews...>> refreshableQueue,
      std::shared_ptr<core::ToViewQueue> toViewQueue,
      std::shared_ptr<core::ToViewModelQueue> toViewModelQueue)
      : _mainThread(std::move(mainThread)),
        _queue(std::move(queue)),
        _tryDispatch([](void* q) {
          return static_cast<core::EventQueue<TModel, TViews...>*>(q)->TryDispatch();
        }),
        _refreshableQueue(std::move(refreshableQueue)),
        _tryRefresh([](void* q) {
          return static_cast<core::RefreshableViewModelQueue<TModel, TRefreshViews...>*>(q)
              ->TryRefresh();
        }),
        _toViewQueue(std::move(toViewQueue)),
        _toViewModelQueue(std::move(toViewModelQueue)) {}

  // deltaTime in seconds. The queues log their own failures; a failure escaping a main-thread
  // event source ends the pass. Steps 3 and 4 need no model and run in every frame.
  void Loop(float deltaTime) override {
    _mainThread->Dispatch();
    bool success = false;
    // Refreshes are tried only when the events could be delivered: a refresh must see the
    // model after its events.
    if (_tryDispatch(_queue.get())) success = _tryRefresh(_refreshableQueue.get());
    _toViewQueue->Dispatch();
    _toViewModelQueue->Dispatch();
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
  const std::shared_ptr<void> _refreshableQueue;
  bool (*const _tryRefresh)(void* queue);
  const std::shared_ptr<core::ToViewQueue> _toViewQueue;
  const std::shared_ptr<core::ToViewModelQueue> _toViewModelQueue;
  float _waitingUserContextTime = 0.0f;
  int32_t _waitingWarnedTimes = 0;
};

// The game's loop, over the composite model.
using GameLoop = BasicGameLoop<CompositeModel>;

}  // namespace game
