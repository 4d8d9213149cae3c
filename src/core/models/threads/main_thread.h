#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"

namespace core {

// Records which thread is the main one (the thread that initialises it, as every service is
// initialised on the main thread) and, once per frame, lets its event sources deliver what they
// have queued. Its uninitialise runs their last dispatch and then forgets the sources, which
// breaks the reference cycle with MainThreadEvents.
class MainThread : public Service, public IMainThread {
 public:
  MainThread() = default;

  // Any thread.
  bool IsCurrent() const override;
  // During registration only; not locked.
  void AddEvents(std::shared_ptr<IEvents> events) override;
  // Dispatches every source in registration order; a source's failure propagates. Main thread.
  void Dispatch();

 protected:
  // Records the calling thread; "MainThreadId is already set" when one is recorded.
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  std::vector<std::shared_ptr<IEvents>> _events;
  std::atomic<std::thread::id> _mainThread{};  // the default id while none is recorded
};

}  // namespace core
