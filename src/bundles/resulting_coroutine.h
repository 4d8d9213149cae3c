#pragma once

// A routine that ends with a result: it steps its inner routine, and the first value of type
// TResult the inner routine yields becomes Result, the finish handlers are called with it and
// the routine ends, even if the inner routine could go on. Any other value the inner routine
// yields (a loading operation to wait on, nothing) passes to whoever steps it. An inner routine
// that ends without such a value leaves the routine done without a result and its handlers
// uncalled. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/routines.h"

namespace bundles {

template <class TResult>
class ResultingCoroutine : public platform::engine::IRoutine {
 public:
  using FinishedHandler = std::function<void(const TResult&)>;

  ResultingCoroutine() = default;
  explicit ResultingCoroutine(std::shared_ptr<platform::engine::IRoutine> innerRoutine)
      : _innerRoutine(std::move(innerRoutine)) {}
  explicit ResultingCoroutine(platform::engine::Routine innerRoutine)
      : _innerRoutine(std::make_shared<platform::engine::Routine>(std::move(innerRoutine))) {}

  // One step of the inner routine; false once the result came or the inner routine ended. A
  // finished routine is not stepped again.
  bool MoveNext() override {
    if (IsDone()) return false;
    _isDone = !CanMoveNext();
    const platform::engine::RoutineValue& current = GetCurrent();
    if (const TResult* value = current.template As<TResult>()) {
      Result = *value;
      RiseOnFinish();
      return false;
    }
    return !_isDone;
  }
  // The inner routine's current value; none once done.
  const platform::engine::RoutineValue& Current() const override {
    static const platform::engine::RoutineValue kNoResultingValue;
    return IsDone() ? kNoResultingValue : GetCurrent();
  }
  void Reset() override { OnReset(); }

  bool IsDone() const { return _isDone || Result.has_value(); }
  void AddOnFinished(FinishedHandler handler) { _onFinished.push_back(std::move(handler)); }

  std::optional<TResult> Result;

 protected:
  virtual const platform::engine::RoutineValue& GetCurrent() const {
    static const platform::engine::RoutineValue kNoInnerValue;
    return _innerRoutine ? _innerRoutine->Current() : kNoInnerValue;
  }
  // Steps the inner routine once; false when it has ended (or there is none).
  virtual bool CanMoveNext() { return _innerRoutine && _innerRoutine->MoveNext(); }
  // Empties the result and the handlers, then resets the inner routine (a coroutine refuses).
  virtual void OnReset() {
    Result.reset();
    _isDone = false;
    _onFinished.clear();
    if (_innerRoutine) _innerRoutine->Reset();
  }

  // Calls every handler by position with Result, those added meanwhile too, then drops them.
  void RiseOnFinish() {
    for (std::size_t i = 0; i < _onFinished.size(); ++i) {
      FinishedHandler handler = _onFinished[i];
      if (handler) handler(*Result);
    }
    _onFinished.clear();
  }

 private:
  bool _isDone = false;
  std::vector<FinishedHandler> _onFinished;
  std::shared_ptr<platform::engine::IRoutine> _innerRoutine;
};

}  // namespace bundles
