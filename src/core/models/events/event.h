#pragma once

// Model events. A part of the model declares its change notifications as Event<TModel> (or
// Event<TModel, TArg> with one argument) and raises them while it edits the model; raising only
// records the event in the model event queue, which later calls the handlers on the main
// thread with a read guard of the model.
//
//   Event<IGameplayModelReadonly> OnChanged{"MapWrapper.OnChanged"};
//   OnChanged.Subscribe([](const GuardRef<IGameplayModelReadonly>& model) { ... }, "MapView");
//   OnChanged.Enqueue();  // under the edit guard

#include <memory>
#include <string>
#include <utility>

#include "base/type_name.h"
#include "core/app/services.h"
#include "core/models/events/event_core.h"
#include "core/models/events/event_queue_interfaces.h"
#include "core/models/guards/guard.h"

namespace core {

template <class TModel, EventArgument... TArg>
class IEvent {
  static_assert(sizeof...(TArg) <= 1, "a model event takes at most one argument");

 public:
  virtual ~IEvent() = default;
  // A handler written against a more general model view is accepted too: its guard converts.
  virtual base::HandlerId Subscribe(ActionIn<GuardRef<TModel>, TArg...> handler,
                                    std::string tag) = 0;
  // False when the id is not (or no longer) subscribed.
  virtual bool Unsubscribe(base::HandlerId id) = 0;
  // Records the event (with its argument) in the model event queue; calls nothing now.
  virtual void Enqueue(const TArg&... arg) = 0;
  // The part that the queue and subscribers hold; it may outlive the event.
  virtual const std::shared_ptr<EventCore<GuardRef<TModel>, TArg...>>& Core() const noexcept = 0;
};

// The members are defined out of the class, so that a model's header can declare its events'
// instantiation extern (`extern template class core::Event<IModel>;`) and one source makes it.
template <class TModel, EventArgument... TArg>
class Event final : public IEvent<TModel, TArg...> {
  using CoreType = EventCore<GuardRef<TModel>, TArg...>;

 public:
  explicit Event(std::string tag);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() override;

  const std::string& Tag() const noexcept { return _event->Tag(); }

  base::HandlerId Subscribe(ActionIn<GuardRef<TModel>, TArg...> handler, std::string tag) override;
  bool Unsubscribe(base::HandlerId id) override;
  // No queue registered at construction is an InvalidOperationException.
  void Enqueue(const TArg&... arg) override;
  const std::shared_ptr<CoreType>& Core() const noexcept override { return _event; }

 private:
  // The queue registered when the event was made; nothing resets it, so raising reads it
  // without the lock of a service field.
  const std::shared_ptr<IEventQueue<TModel>> _eventQueue;
  const std::shared_ptr<CoreType> _event;
  // The core as the queue takes it, so that raising copies no shared pointer.
  const std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, TArg...>> _queued{_event};
  // Where the queue keeps this event's latest record; the queue reads and writes it under its
  // lock.
  detail::EventQueueHint _hint;
};

template <class TModel, EventArgument... TArg>
Event<TModel, TArg...>::Event(std::string tag)
    : _eventQueue(Pull<IEventQueue<TModel>>().Get()),
      _event(std::make_shared<CoreType>(std::move(tag))) {}

template <class TModel, EventArgument... TArg>
Event<TModel, TArg...>::~Event() = default;

template <class TModel, EventArgument... TArg>
base::HandlerId Event<TModel, TArg...>::Subscribe(ActionIn<GuardRef<TModel>, TArg...> handler,
                                                  std::string tag) {
  return _event->Subscribe(std::move(handler), std::move(tag));
}

template <class TModel, EventArgument... TArg>
bool Event<TModel, TArg...>::Unsubscribe(base::HandlerId id) {
  return _event->Unsubscribe(id);
}

template <class TModel, EventArgument... TArg>
void Event<TModel, TArg...>::Enqueue(const TArg&... arg) {
  if (!_eventQueue) detail::ThrowServiceNotAvailable(base::ShortTypeName<IEventQueue<TModel>>());
  _eventQueue->Enqueue(_hint, _queued, arg...);
}

}  // namespace core
