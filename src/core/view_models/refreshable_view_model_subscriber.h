#pragma once

// The subscriptions of a refreshable view model: every Enable turns an event into a dirty mark
// (EventDefault) through the view model's entry point, and Unsubscribe drops them all at once.
// The view model subscribes in its first refresh and unsubscribes when it is disabled or
// resubscribes, so a disabled view model hears no events.
//
// Ownership: a plain data member of its view model; its handlers capture `this` and are dropped
// by Unsubscribe and by the destructor. Threads: main thread, like the view model.

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/events/event.h"
#include "core/models/events/event_no_except.h"
#include "core/models/events/event_subscriber.h"
#include "core/models/guards/guard.h"
#include "core/view_models/keyed_event_route.h"
#include "core/view_models/refreshable_mask.h"
#include "core/view_models/value_equality.h"

namespace core {

template <class TReadModel>
class RefreshableViewModelSubscriber {
 public:
  using MarkAsDirtyHandler = std::function<void(RefreshableMask)>;

  // A missing entry point is ArgumentNullException "markAsDirty".
  explicit RefreshableViewModelSubscriber(MarkAsDirtyHandler markAsDirty)
      : _markAsDirty(std::move(markAsDirty)) {
    if (!_markAsDirty) throw base::ArgumentNullException("markAsDirty");
  }
  RefreshableViewModelSubscriber(const RefreshableViewModelSubscriber&) = delete;
  RefreshableViewModelSubscriber& operator=(const RefreshableViewModelSubscriber&) = delete;
  virtual ~RefreshableViewModelSubscriber() { DropKeyed(); }

  // Plain events: marks at every firing.
  template <class... Args>
  void Enable(EventNoExcept<Args...>& e) {
    _subscriber.Subscribe(e, [this](const Args&...) { MarkDefault(); });
  }
  // Marks when the argument equals `value`.
  template <class T>
  void Enable(EventNoExcept<T>& e, std::type_identity_t<T> value) {
    _subscriber.Subscribe(e, [this, value = std::move(value)](const T& arg) {
      if (DefaultEquals(arg, value)) MarkDefault();
    });
  }
  // Marks when the predicate holds for the argument(s).
  template <class T, class Pred>
  requires std::predicate<Pred&, const T&>
  void Enable(EventNoExcept<T>& e, Pred pred) {
    _subscriber.Subscribe(e, [this, pred = std::move(pred)](const T& arg) mutable {
      if (pred(arg)) MarkDefault();
    });
  }
  template <class T1, class T2, class Pred>
  requires std::predicate<Pred&, const T1&, const T2&>
  void Enable(EventNoExcept<T1, T2>& e, Pred pred) {
    _subscriber.Subscribe(e, [this, pred = std::move(pred)](const T1& a, const T2& b) mutable {
      if (pred(a, b)) MarkDefault();
    });
  }

  // Model events (over TReadModel or a more specific view of it): marks at every firing.
  template <class TModel, class... TArg>
  requires std::convertible_to<TModel*, TReadModel*>
  void Enable(IEvent<TModel, TArg...>& e) {
    _subscriber.Subscribe(e,
                          [this](const GuardRef<TReadModel>&, const TArg&...) { MarkDefault(); });
  }
  template <class TModel, class T>
  requires std::convertible_to<TModel*, TReadModel*>
  void Enable(IEvent<TModel, T>& e, std::type_identity_t<T> value) {
    _subscriber.Subscribe(
        e, [this, value = std::move(value)](const GuardRef<TReadModel>&, const T& arg) {
          if (DefaultEquals(arg, value)) MarkDefault();
        });
  }
  template <class TModel, class T, class Pred>
  requires std::convertible_to<TModel*, TReadModel*> && std::predicate<Pred&, const T&>
  void Enable(IEvent<TModel, T>& e, Pred pred) {
    _subscriber.Subscribe(
        e, [this, pred = std::move(pred)](const GuardRef<TReadModel>&, const T& arg) mutable {
          if (pred(arg)) MarkDefault();
        });
  }
  // Marks when the predicate holds for the guard's model and the argument.
  template <class TModel, class T, class Pred>
  requires std::convertible_to<TModel*, TReadModel*> &&
      std::predicate<Pred&, const TReadModel&, const T&>
  void Enable(IEvent<TModel, T>& e, Pred pred) {
    _subscriber.Subscribe(
        e, [this, pred = std::move(pred)](const GuardRef<TReadModel>& guard, const T& arg) mutable {
          if (pred(*guard.Model(), arg)) MarkDefault();
        });
  }

  // Marks when the argument equals `key`, through the event's keyed route: one subscription for
  // all the view models that follow a key of the event, so a firing reaches only those of its
  // key.
  template <class TModel, class TKey>
  requires std::convertible_to<TModel*, TReadModel*>
  void EnableKeyed(IEvent<TModel, TKey>& e, std::type_identity_t<TKey> key) {
    EnableKeyedBy<std::identity>(e, std::move(key));
  }
  // The same, keyed by what `TKeyOf` takes from the argument (an object's id from the object).
  template <class TKeyOf, class TModel, class TArg>
  requires std::convertible_to<TModel*, TReadModel*>
  void EnableKeyedBy(IEvent<TModel, TArg>& e,
                     typename KeyedEventRoute<TModel, TArg, TKeyOf>::Key key) {
    auto route = KeyedEventRoute<TModel, TArg, TKeyOf>::Of(e);
    const base::HandlerId id = route->Add(key, {&MarkDefaultOf, this});
    _keyed.push_back(
        [route = std::move(route), key = std::move(key), id] { route->Remove(key, id); });
  }

  // The handler decides (it may call MarkAsDirty with a reason of its own).
  template <class TModel>
  requires std::convertible_to<TModel*, TReadModel*>
  void EnableCustom(IEvent<TModel>& e, ActionIn<GuardRef<TReadModel>> handler) {
    _subscriber.Subscribe(e, std::move(handler));
  }

  // Drops every subscription made so far; a second call does nothing.
  virtual void Unsubscribe() {
    _subscriber.Unsubscribe();
    DropKeyed();
  }

 protected:
  // The view model's entry point.
  void MarkAsDirty(RefreshableMask mask) { _markAsDirty(mask); }
  void MarkDefault() { _markAsDirty(RefreshableMask::EventDefault); }
  EventSubscriber<TReadModel>& Subscriptions() noexcept { return _subscriber; }

 private:
  static void MarkDefaultOf(void* self) {
    static_cast<RefreshableViewModelSubscriber*>(self)->MarkDefault();
  }

  void DropKeyed() {
    std::vector<std::function<void()>> taken;
    taken.swap(_keyed);
    for (const auto& remove : taken) remove();
  }

  MarkAsDirtyHandler _markAsDirty;
  EventSubscriber<TReadModel> _subscriber;
  // Each keyed registration's removal.
  std::vector<std::function<void()>> _keyed;
};

}  // namespace core
