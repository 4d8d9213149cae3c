#pragma once

// A binding's handlers on the change events of the twins it follows. A handler runs only while
// the subscriptions are enabled; a change that arrives while they are disabled is dropped. Push
// queues every subscribed twin on the view queue, so the handlers catch up at the next dispatch
// and read the members' values then.
//
// Ownership: each subscription holds its twin and its handler's token. The handlers added to a
// twin hold the subscriptions' gate weakly: a handler still in a raise's snapshot after Clear()
// or the end of the subscriptions does nothing. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_queue.h"

namespace core {

class ISubscriber {
 public:
  virtual ~ISubscriber() = default;
  // A missing twin is ArgumentNullException "obj", a missing handler "handler".
  virtual void Subscribe(std::shared_ptr<IFromViewModel> obj, std::function<void()> handler) = 0;
};

class BindingSubscriptions final : public ISubscriber {
 public:
  // Pulls the view queue: none registered is InvalidOperationException.
  BindingSubscriptions();
  ~BindingSubscriptions() override;
  BindingSubscriptions(const BindingSubscriptions&) = delete;
  BindingSubscriptions& operator=(const BindingSubscriptions&) = delete;

  void Subscribe(std::shared_ptr<IFromViewModel> obj, std::function<void()> handler) override;
  // Queues every subscribed twin, in subscription order.
  void Push();
  // Removes every handler from its twin and empties the list.
  void Clear();
  void Enable() { _gate->enabled = true; }
  void Disable() { _gate->enabled = false; }

 private:
  struct Gate {
    bool enabled = false;
  };
  struct Subscription {
    std::shared_ptr<IFromViewModel> object;
    base::HandlerId token;
  };

  std::vector<Subscription> _subscriptions;
  Dep<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>();
  std::shared_ptr<Gate> _gate = std::make_shared<Gate>();
};

}  // namespace core
