#pragma once

// An engine resource that arrives over frames, or one already at hand. The request can be polled
// (IsDone, TryGetResultSync), given a callback (GetResultAsync), or waited on by a routine (it is
// a wait step, and as a routine it reports itself unfinished until it is done). It finishes
// exactly once and raises LoadFinished once, with its result. The routines that wait for the
// engine load run on the context component given at construction. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "platform/engine/component.h"
#include "platform/engine/resources.h"
#include "platform/engine/routines.h"

namespace core {

enum class RequestLoadingState : int32_t { NotStarted = 0, InProgress = 1, Finished = 2 };

template <class T>
class IAsyncRequest {
 public:
  using Callback = std::function<void(const std::shared_ptr<T>&)>;

  virtual ~IAsyncRequest() = default;
  virtual bool IsDone() const = 0;
  // None while not done.
  virtual std::shared_ptr<T> TryGetResultSync() const = 0;
  virtual void GetResultAsync(Callback callback) = 0;
};

template <class T>
class AsyncResourceRequest final : public IAsyncRequest<T>,
                                   public platform::engine::IWaitStep,
                                   public platform::engine::IRoutine,
                                   public std::enable_shared_from_this<AsyncResourceRequest<T>> {
 public:
  using typename IAsyncRequest<T>::Callback;

  // A request for an object already at hand; none of either is ArgumentNullException ("context",
  // "obj").
  AsyncResourceRequest(std::shared_ptr<platform::engine::Component> context, std::shared_ptr<T> obj)
      : _context(RequireContext(std::move(context))), _object(std::move(obj)) {
    if (!_object) throw base::ArgumentNullException("obj");
  }
  // A request over the engine's load ("context", "request").
  AsyncResourceRequest(std::shared_ptr<platform::engine::Component> context,
                       std::shared_ptr<platform::engine::ResourceRequest> request)
      : _context(RequireContext(std::move(context))), _request(std::move(request)) {
    if (!_request) throw base::ArgumentNullException("request");
  }

  // Raised when an engine load has to be waited for.
  base::MulticastEvent<> LoadStarted;
  // Raised once, with the result (none for a load that found nothing).
  base::MulticastEvent<const std::shared_ptr<T>&> LoadFinished;

  RequestLoadingState State() const {
    if (_isLoaded) return RequestLoadingState::Finished;
    if (_request && _request->Progress() > 0.0f) return RequestLoadingState::InProgress;
    return RequestLoadingState::NotStarted;
  }
  bool IsDone() const override { return State() == RequestLoadingState::Finished; }

  // Called once by the resource manager, after it has attached its listeners.
  void Start() {
    if (_object) {
      Finish(_object, nullptr);
      return;
    }
    if (_request->IsDone()) {
      Finish(_request->template AssetAs<T>(), nullptr);
      return;
    }
    _isLoaded = false;
    LoadStarted.Raise();
    _waitFor = _context->StartRoutine(WaitForLoad(this->shared_from_this()));
  }

  std::shared_ptr<T> TryGetResultSync() const override {
    if (!IsDone()) return nullptr;
    if (_object) return _object;
    return _request->template AssetAs<T>();
  }

  // At once when the result is at hand; else, with a callback (ArgumentNullException "callback"
  // without one), when the load has finished.
  void GetResultAsync(Callback callback) override {
    if (_object) {
      Finish(_object, callback);
      return;
    }
    if (_request->IsDone()) {
      Finish(_request->template AssetAs<T>(), callback);
      return;
    }
    if (!callback) throw base::ArgumentNullException("callback");
    _context->StartRoutine(WaitForResult(this->shared_from_this(), std::move(callback)));
  }

  // As a wait step and as a routine: unfinished until done.
  bool IsWaiting() override { return !IsDone(); }
  bool MoveNext() override {
    _current = platform::engine::RoutineValue(_waitFor);
    return !IsDone();
  }
  const platform::engine::RoutineValue& Current() const override { return _current; }
  void Reset() override {
    throw base::InvalidOperationException("Reset operation is not available!");
  }

 private:
  static std::shared_ptr<platform::engine::Component> RequireContext(
      std::shared_ptr<platform::engine::Component> context) {
    if (!context) throw base::ArgumentNullException("context");
    return context;
  }

  ENGINE_HEADER_ROUTINE static platform::engine::Routine WaitForLoad(
      std::shared_ptr<AsyncResourceRequest> self) {
    co_yield std::static_pointer_cast<platform::engine::IWaitStep>(self->_request);
    if (!self->_isLoaded) self->Finish(self->_request->template AssetAs<T>(), nullptr);
  }

  ENGINE_HEADER_ROUTINE static platform::engine::Routine WaitForResult(
      std::shared_ptr<AsyncResourceRequest> self, Callback callback) {
    while (!self->IsDone()) co_yield std::static_pointer_cast<platform::engine::IWaitStep>(self);
    callback(self->TryGetResultSync());
  }

  void Finish(const std::shared_ptr<T>& result, const Callback& callback) {
    if (_isLoaded) {
      if (callback) callback(result);
      return;
    }
    _isLoaded = true;
    if (callback) callback(result);
    LoadFinished.Raise(result);
  }

  std::shared_ptr<platform::engine::Component> _context;
  std::shared_ptr<T> _object;
  std::shared_ptr<platform::engine::ResourceRequest> _request;
  platform::engine::RoutineHandle _waitFor;
  bool _isLoaded = false;
  platform::engine::RoutineValue _current;
};

}  // namespace core
