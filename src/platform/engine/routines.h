#pragma once

// Routines: work that spans frames, written as C++20 coroutines that `co_yield` what they wait
// for. A routine yields a RoutineValue:
//   - nothing (`co_yield {}` or `co_yield nullptr`): resume at the next frame;
//   - a wait object (an IWaitStep: WaitSeconds, WaitSecondsRealtime, WaitForEndOfFrame,
//     WaitUntil, an asynchronous operation): resume at the first frame it no longer waits;
//   - another routine (an IRoutine or a Routine): it is started on the same component and the
//     yielding routine resumes once it has finished;
//   - any other value (a typed result, read by its exact type through As<T>()): the runner takes
//     it as "next frame".
// A routine is an IRoutine (MoveNext, Current, Reset) that code may also step itself.
//
// Component::StartRoutine steps a routine once at once, inside the call, then the host steps it
// once per frame after the OnUpdate phase (end-of-frame waits after the OnLateUpdate phase), never
// twice in one frame, skipping frames while its wait object waits. The runner owns the routine;
// handles are ids, so a routine may stop itself or forget its handle; a stopped routine is
// destroyed after its step returns. A component's routines stop when its object becomes inactive
// in the hierarchy or is destroyed, not when only the component is disabled. An exception out of
// a step is written to the console with the component's type and its object's path, and ends that
// routine. Main thread only.

#include <any>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Marks a routine defined in a header (a template's member or an inline function). Clang 14's
// function sanitizer cannot emit its check data for the parts of such a coroutine that the
// compiler splits off into comdat sections ("Cannot represent a difference across sections"), so
// that check is left out for these routines.
#if defined(__clang__)
#define ENGINE_HEADER_ROUTINE __attribute__((no_sanitize("function")))
#else
#define ENGINE_HEADER_ROUTINE
#endif

namespace platform::engine {

class Component;
class Host;

// What a routine waits on; asked once per frame until it answers false.
class IWaitStep {
 public:
  virtual ~IWaitStep() = default;
  virtual bool IsWaiting() = 0;
};

class IRoutine;

class RoutineValue {
 public:
  RoutineValue() = default;
  RoutineValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "nothing" as null
  // A wait object, a routine, or a typed value.
  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, RoutineValue>>>
  RoutineValue(
      T&& value)  // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)
  {
    using V = std::decay_t<T>;
    if constexpr (std::is_base_of_v<IRoutine, V>) {
      _routine = std::make_shared<V>(std::forward<T>(value));
    } else {
      if constexpr (std::is_convertible_v<V, std::shared_ptr<IWaitStep>>) {
        _wait = value;
      } else if constexpr (std::is_convertible_v<V, std::shared_ptr<IRoutine>>) {
        _routine = value;
      }
      _value = std::forward<T>(value);
    }
  }

  bool IsEmpty() const noexcept { return !_value.has_value() && !_routine; }
  const std::shared_ptr<IWaitStep>& Wait() const noexcept { return _wait; }
  const std::shared_ptr<IRoutine>& Routine() const noexcept { return _routine; }
  // The yielded value when it is exactly of type T, else none.
  template <class T>
  const T* As() const noexcept {
    return std::any_cast<T>(&_value);
  }
  const std::any& Value() const noexcept { return _value; }

 private:
  std::any _value;
  std::shared_ptr<IWaitStep> _wait;
  std::shared_ptr<IRoutine> _routine;
};

class IRoutine {
 public:
  virtual ~IRoutine() = default;
  // One step; false once the routine has ended (then without resuming it again).
  virtual bool MoveNext() = 0;
  // What the last step yielded; none after the end.
  virtual const RoutineValue& Current() const = 0;
  virtual void Reset() = 0;
};

// The coroutine type of a routine: `Routine Blink() { co_yield {}; ... }`. The body starts at the
// first MoveNext. Move-only.
class Routine final : public IRoutine {
 public:
  struct promise_type {
    // Declared, so the coroutine's arguments never aggregate-initialise the promise.
    promise_type() = default;

    RoutineValue current;
    std::exception_ptr failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(RoutineValue value) {
      current = std::move(value);
      return {};
    }
    // `co_yield {}` and `co_yield nullptr`: nothing to move in, and nothing to clear mostly.
    std::suspend_always yield_value(std::nullptr_t) {
      if (!current.IsEmpty()) current = RoutineValue();
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine() override;

  bool MoveNext() override;
  const RoutineValue& Current() const override;
  // A coroutine cannot start over: NotSupportedException.
  void Reset() override;
  bool IsFinished() const noexcept { return !_handle || _handle.done(); }

 private:
  friend class RoutineRunner;  // prefetches the frames it steps next

  explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
  std::coroutine_handle<promise_type> _handle;
};

// A started routine's id; 0 is none. Stopping a finished routine's handle does nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const noexcept { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Waits `seconds` of scaled frame time from when it is made; never ends in that frame.
class WaitSeconds final : public IWaitStep {
 public:
  explicit WaitSeconds(float seconds);
  bool IsWaiting() override;

 private:
  float _seconds;
  uint64_t _firstFrame;
  double _start;
};

// Waits `seconds` of unscaled frame time from when it is made; never ends in that frame.
class WaitSecondsRealtime final : public IWaitStep {
 public:
  explicit WaitSecondsRealtime(float seconds);
  bool IsWaiting() override;

 private:
  float _seconds;
  uint64_t _firstFrame;
  double _start;
};

// Resumes in the end-of-frame phase of the frame it was yielded in.
class WaitForEndOfFrame final : public IWaitStep {
 public:
  bool IsWaiting() override { return false; }
};

// Waits while the predicate answers false.
class WaitUntil final : public IWaitStep {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
  bool IsWaiting() override { return !_predicate(); }

 private:
  std::function<bool()> _predicate;
};

// The host's routines, in start order.
class RoutineRunner {
 public:
  RoutineHandle Start(Component& owner, std::shared_ptr<IRoutine> routine);
  // A coroutine, kept in the runner's entry: stepped without a call through IRoutine.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // The frame phases: routines that are due after OnUpdate, and those waiting for the end of the
  // frame.
  void StepFrame(uint64_t frame);
  void StepEndOfFrame(uint64_t frame);

 private:
  struct Entry;
  enum class Phase { Frame, EndOfFrame };

  RoutineHandle Start(const std::shared_ptr<Entry>& entry);
  void Step(Entry& entry, uint64_t frame);
  void Settle(Entry& entry, uint64_t frame);
  void RunPhase(Phase phase, uint64_t frame);
  // Drops the finished entries; while a phase runs, at its end.
  void Sweep();

  std::vector<std::shared_ptr<Entry>> _entries;
  bool _sweepDue = false;            // an entry finished since the last sweep
  std::size_t _endOfFrameWaits = 0;  // the entries waiting for the end of the frame
  uint64_t _nextId = 1;
  int _phases = 0;  // the phases running, nested
};

}  // namespace platform::engine
