/*
 * Ties each handler to its twin's change event through one shared gate, and keeps the tokens that
 * take the handlers off again. Shutting the gate mutes the handlers without unsubscribing them.
 */
#include "core/views/binding_subscriptions.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

BindingSubscriptions::BindingSubscriptions() = default;

BindingSubscriptions::~BindingSubscriptions() { Clear(); }

void BindingSubscriptions::Subscribe(std::shared_ptr<IFromViewModel> obj,
                                     std::function<void()> handler) {
  if (!obj) throw base::ArgumentNullException("obj");
  if (!handler) throw base::ArgumentNullException("handler");
  // Weak, so that a handler held by a twin does not keep the gate alive after Clear replaces it.
  const std::weak_ptr<Gate> gate = _gate;
  const base::HandlerId token = obj->OnChange().Subscribe([gate, handler = std::move(handler)] {
    const auto open = gate.lock();
    if (open && open->enabled) handler();
  });
  _subscriptions.push_back(Subscription{std::move(obj), token});
}

void BindingSubscriptions::Push() {
  const auto queue = _toViewQueue.Get();
  if (!queue) return;
  for (const auto& subscription : _subscriptions) queue->Enqueue(subscription.object);
}

void BindingSubscriptions::Clear() {
  for (const auto& subscription : _subscriptions) {
    subscription.object->OnChange().Unsubscribe(subscription.token);
  }
  _subscriptions.clear();
  // Handlers of a raise under way see a closed gate.
  const bool enabled = _gate->enabled;
  _gate = std::make_shared<Gate>();
  // The new gate inherits the state, so an enabled binding that unbinds and binds again needs no
  // further Enable.
  _gate->enabled = enabled;
}

}  // namespace core
