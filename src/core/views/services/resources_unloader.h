#pragma once

// Frees the engine resources that nothing references any more: before a single scene load, when
// the platform reports low memory (at most once per MemoryWarningTimeout, measured on the steady
// clock), and when the application uninitializes for a restart, which then waits for the unload
// to end, at most UnloadWaitTimeout. Calls made while an unload runs join it.
//
// Threads: Unload from any thread (the work is handed to the main thread); the rest on the main
// thread. The uninitialization's wait ends on the main thread (the unload's end) or on a timer's
// pool thread (the timeout), whichever comes first.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/event_handlers.h"
#include "base/task.h"
#include "core/app/backend_state_service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/views/component_service.h"
#include "platform/engine/resources.h"
#include "platform/engine/routines.h"

namespace core {

class IResourcesUnloader {
 public:
  virtual ~IResourcesUnloader() = default;
  // `completed` (may be empty) runs on the main thread once the unload serving the call ends.
  virtual void Unload(std::function<void()> completed) = 0;
};

class ResourcesUnloader final : public ComponentService, public IResourcesUnloader {
 public:
  static constexpr std::chrono::seconds MemoryWarningTimeout{30};
  static constexpr std::chrono::seconds UnloadWaitTimeout{10};

  void Unload(std::function<void()> completed) override;

 protected:
  void OnCreate() override;
  void OnAppQuit() override;
  void OnDestroy() override;
  void GetServices(Services& services) override;
  base::Task OnUninitialize() override;

 private:
  // Set while no unload runs; waiters complete when it is set.
  class WaitEvent {
   public:
    void Set();
    void Reset();
    // Completes when the event is set, or after `timeout` on `timers` (logging the timeout).
    static base::Task Wait(const std::shared_ptr<WaitEvent>& event, ITimerFactory& timers,
                           std::chrono::seconds timeout);

   private:
    struct Waiter {
      base::TaskCompletionSource done;
      std::shared_ptr<ITimer> timer;
    };
    // Removes the waiter; false when it had gone already.
    bool Take(const std::shared_ptr<Waiter>& waiter);

    std::mutex _mutex;
    bool _set = true;
    std::vector<std::shared_ptr<Waiter>> _waiters;
  };

  // The unload, on the main thread.
  void StartUnload(std::function<void()> completed);
  static platform::engine::Routine UnloadRoutine(
      std::shared_ptr<ResourcesUnloader> self,
      std::shared_ptr<platform::engine::UnloadAssetsOperation> operation);
  void OnLowMemory();

  std::shared_ptr<platform::engine::UnloadAssetsOperation> _resourcesUnloadOperation;
  std::vector<std::function<void()>> _completions;  // of the running unload
  std::optional<base::Ticks> _lastMemoryWarning;    // steady clock
  std::shared_ptr<WaitEvent> _uninitializeWaitEvent = std::make_shared<WaitEvent>();
  std::optional<base::EventSubscription<>> _lowMemory;
  Dep<IMainThreadEvents> _mainThread;
  Dep<IBackendStateService> _backendState;
  Dep<ITimerFactory> _timers;
};

}  // namespace core
