#pragma once

// A routine on an engine component that can be woken when it is not running and that ends by
// itself: each wake after it ended starts a fresh inner routine from the instantiator; the
// outer routine steps it once per step and yields what it yields. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/routines.h"

namespace bundles {

class ILoopingCoroutine {
 public:
  virtual ~ILoopingCoroutine() = default;
  // Starts the routine when it is not running (stepped once inside the call); else nothing.
  virtual void TryWake() = 0;
  // Stops a running routine; nothing when idle.
  virtual void Abort() = 0;
};

using RoutineInstantiator = std::function<platform::engine::Routine()>;

class ILoopingCoroutineFactory {
 public:
  virtual ~ILoopingCoroutineFactory() = default;
  virtual std::shared_ptr<ILoopingCoroutine> Create(platform::engine::Component& routineHolder,
                                                    RoutineInstantiator routineInstantiator) = 0;
};

class LoopingCoroutine final : public ILoopingCoroutine {
 public:
  LoopingCoroutine(platform::engine::Component& routineHolder,
                   RoutineInstantiator routineInstantiator);
  // Stops a routine still running.
  ~LoopingCoroutine() override;
  LoopingCoroutine(const LoopingCoroutine&) = delete;
  LoopingCoroutine& operator=(const LoopingCoroutine&) = delete;

  void TryWake() override;
  void Abort() override;
  bool Looping() const noexcept { return _looping; }

 private:
  platform::engine::Routine ContainerRoutine(uint64_t generation);
  void Finished(uint64_t generation);

  std::weak_ptr<platform::engine::Component> _routineHolder;
  RoutineInstantiator _routineInstantiator;
  platform::engine::RoutineHandle _containerRoutine;
  bool _looping = false;     // set before the start, so a routine that ends at once clears it
  uint64_t _generation = 0;  // of the running routine; a stopped one leaves the field alone
};

class LoopingCoroutineFactory final : public ILoopingCoroutineFactory {
 public:
  std::shared_ptr<ILoopingCoroutine> Create(platform::engine::Component& routineHolder,
                                            RoutineInstantiator routineInstantiator) override {
    return std::make_shared<LoopingCoroutine>(routineHolder, std::move(routineInstantiator));
  }
};

}  // namespace bundles
