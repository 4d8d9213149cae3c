#pragma once

// A trigger: a one-shot signal from a view model to its views (play an effect, scroll). Push
// queues the twin in ToViewQueue, once however often it is pushed before the next notice step,
// where the twin raises OnChange.
//
// Ownership: a plain data member of its view model; the twin has no back pointer and is shared
// with bindings. Threads: Push from any thread (the queue locks); OnChange on the main thread.

#include <memory>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_queue.h"

namespace core {

class ViewTrigger final : public IFromViewModel {
 public:
  void Pull() override { _onChange.Raise(); }
  base::MulticastEvent<>& OnChange() override { return _onChange; }

 private:
  base::MulticastEvent<> _onChange;
};

class ITrigger : public IViewModelMember, public IToView {
 public:
  virtual const std::shared_ptr<ViewTrigger>& GetViewTrigger() const = 0;
};

class Trigger final : public ITrigger {
 public:
  Trigger() = default;
  Trigger(const Trigger&) = delete;
  Trigger& operator=(const Trigger&) = delete;

  const std::shared_ptr<ViewTrigger>& GetViewTrigger() const override { return _viewTrigger; }
  void Push() override { _toViewQueue->Enqueue(_viewTrigger); }

 private:
  std::shared_ptr<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>().Get();
  const std::shared_ptr<ViewTrigger> _viewTrigger = std::make_shared<ViewTrigger>();
};

}  // namespace core
