#pragma once

// Records the subscriptions of one owner (a view model, mostly) so that one call drops them all.
//
//   EventSubscriber<IGameplayModelReadonly> _subscriber;
//   _subscriber.Subscribe(map.OnChanged, [this](const GuardRef<IGameplayModelReadonly>& m) {});
//   _subscriber.Unsubscribe();  // when the owner is disabled; the destructor does it too

#include <concepts>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/models/events/event.h"
#include "core/models/events/event_core.h"
#include "core/models/events/event_no_except.h"
#include "core/models/guards/guard.h"

namespace core {

template <class TReadModel>
class EventSubscriber {
 public:
  EventSubscriber() = default;
  EventSubscriber(const EventSubscriber&) = delete;
  EventSubscriber& operator=(const EventSubscriber&) = delete;
  ~EventSubscriber() { Unsubscribe(); }

  // Subscribes `action` without a tag and records the subscription. The owner's thread.
  template <class... Args>
  void Subscribe(EventNoExcept<Args...>& e, std::type_identity_t<ActionIn<Args...>> action) {
    Record(e.Core(), e.Subscribe(std::move(action)));
  }

  // The event may be declared over a more specific model view than TReadModel; the handler
  // then sees the model as TReadModel.
  template <class TModel, class... TArg>
  requires std::convertible_to<TModel*, TReadModel*>
  void Subscribe(IEvent<TModel, TArg...>& e,
                 std::type_identity_t<ActionIn<GuardRef<TReadModel>, TArg...>> action) {
    Record(e.Core(), e.Subscribe(std::move(action), {}));
  }

  // Drops every recorded subscription, in the order they were made, and forgets them; the
  // subscriber can then record new ones. Concurrent calls drop each subscription once. Events
  // that no longer exist are skipped.
  void Unsubscribe() {
    std::vector<Subscription> taken;
    {
      std::lock_guard lock(_mutex);
      taken.swap(_subscriptions);
    }
    for (const Subscription& s : taken) {
      if (auto e = s.event.lock()) e->Unsubscribe(s.id);
    }
  }

  void Dispose() { Unsubscribe(); }

 private:
  struct Subscription {
    std::weak_ptr<IEventHandlerRemover> event;
    base::HandlerId id;
  };

  void Record(std::weak_ptr<IEventHandlerRemover> e, base::HandlerId id) {
    std::lock_guard lock(_mutex);
    _subscriptions.push_back({std::move(e), id});
  }

  std::mutex _mutex;
  std::vector<Subscription> _subscriptions;
};

}  // namespace core
