#pragma once

// What a model event needs of the model event queue (event_queue.h): the queue's interface over
// one model view, and the records of one raising that the queue compares and keeps.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/events/event_core.h"
#include "core/models/guards/guard.h"

namespace core {

// The argument of a model event: queued items with equal arguments are one item.
template <class T>
concept EventArgument = std::copy_constructible<T> && std::equality_comparable<T> &&
    requires(const T& value) {
  { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

namespace detail {

// A recorded event, as the queue compares and describes it. Two records are equal when they are
// of the same event object and their arguments are equal: the event object fixes the model view
// and the argument's type, so a raising and a kept item compare without knowing each other's
// class.
class EventQueueItemBase {
 public:
  virtual ~EventQueueItemBase() = default;
  // The event's identity: the address of its core.
  virtual const void* EventAddress() const noexcept = 0;
  // The argument (of the type the event fixes), or null for an event without one.
  virtual const void* ArgumentAddress() const noexcept = 0;
  virtual bool Equals(const EventQueueItemBase& other) const = 0;
  virtual std::size_t Hash() const = 0;
  // The event's tag (or "?"), then the model type and the argument's type in parentheses:
  // "MapWrapper.OnChanged(IGameplayModel)".
  virtual std::string ToString() const = 0;
};

// A recorded event of an event over the model view TModel.
template <class TModel>
class EventQueueItem : public EventQueueItemBase {
 public:
  virtual void Dispatch(const GuardRef<TModel>& model) const = 0;
};

// What every form of a record of the event `e` with the arguments `arg` answers.
template <class TModel, class... TArg>
struct EventRecord {
  using Core = IEventNoExcept<GuardRef<TModel>, TArg...>;

  static bool Equal(const EventQueueItemBase& other, const Core& e, const TArg&... arg) {
    return other.EventAddress() == &e && (ArgumentEqual(other, arg) && ...);
  }

  static std::size_t Hash(const Core& e, const TArg&... arg) {
    std::size_t hash = std::hash<const void*>{}(&e);
    ((hash = (hash * 397) ^ std::hash<TArg>{}(arg)), ...);
    return hash;
  }

  template <class TArgOf>
  static bool ArgumentEqual(const EventQueueItemBase& other, const TArgOf& arg) {
    return *static_cast<const TArgOf*>(other.ArgumentAddress()) == arg;
  }

  static std::string Text(const Core& e) {
    std::string text = e.Tag().empty() ? "?" : e.Tag();
    text += '(';
    text += base::ShortTypeName<TModel>();
    ((text += ", ", text += base::TypeName(typeid(TArg), false)), ...);
    text += ')';
    return text;
  }
};

// The comparison and the description of a record, over the event's core and the arguments that
// `Self` (a class derived from this one) holds as Core() and Arguments(), owned or borrowed.
template <class Base, class Self, class TModel, class... TArg>
class EventRecordOf : public Base {
  using Record = EventRecord<TModel, TArg...>;

 public:
  const void* EventAddress() const noexcept final { return &Of().Core(); }
  const void* ArgumentAddress() const noexcept final {
    if constexpr (sizeof...(TArg) == 0) {
      return nullptr;
    } else {
      return &std::get<0>(Of().Arguments());
    }
  }
  bool Equals(const EventQueueItemBase& other) const final {
    return std::apply([&](const TArg&... arg) { return Record::Equal(other, Of().Core(), arg...); },
                      Of().Arguments());
  }
  std::size_t Hash() const final {
    return std::apply([&](const TArg&... arg) { return Record::Hash(Of().Core(), arg...); },
                      Of().Arguments());
  }
  std::string ToString() const final { return Record::Text(Of().Core()); }

 private:
  const Self& Of() const noexcept { return static_cast<const Self&>(*this); }
};

// A kept record: equal to a record of the same event (the same core) with an equal argument.
template <class TModel, class... TArg>
class EventItem final
    : public EventRecordOf<EventQueueItem<TModel>, EventItem<TModel, TArg...>, TModel, TArg...> {
  using CoreType = typename EventRecord<TModel, TArg...>::Core;

 public:
  EventItem(std::shared_ptr<const CoreType> e, TArg... arg)
      : _event(std::move(e)), _arg(std::move(arg)...) {}

  void Dispatch(const GuardRef<TModel>& model) const override {
    std::apply([&](const TArg&... arg) { _event->Dispatch(model, arg...); }, _arg);
  }

  const CoreType& Core() const noexcept { return *_event; }
  const std::tuple<TArg...>& Arguments() const noexcept { return _arg; }

 private:
  const std::shared_ptr<const CoreType> _event;
  const std::tuple<TArg...> _arg;
};

// One raising, as the queue receives it: it borrows the event and its argument from the raiser
// for the call and makes the item a queue keeps only when asked, so that a queue which already
// holds an equal record compares without allocating.
template <class TModel>
class EventRaising : public EventQueueItemBase {
 public:
  virtual bool HasArgument() const noexcept = 0;
  // The record to keep, holding the event's core and a copy of the argument.
  virtual std::unique_ptr<const EventQueueItem<TModel>> Keep() const = 0;
};

template <class TModel, class... TArg>
class EventRaisingOf final
    : public EventRecordOf<EventRaising<TModel>, EventRaisingOf<TModel, TArg...>, TModel, TArg...> {
  using CoreType = typename EventRecord<TModel, TArg...>::Core;

 public:
  EventRaisingOf(const std::shared_ptr<const CoreType>& e, const TArg&... arg)
      : _event(e), _arg(arg...) {}

  bool HasArgument() const noexcept override { return sizeof...(TArg) > 0; }
  std::unique_ptr<const EventQueueItem<TModel>> Keep() const override {
    return std::apply(
        [&](const TArg&... arg) {
          return std::make_unique<const EventItem<TModel, TArg...>>(_event, arg...);
        },
        _arg);
  }

  const CoreType& Core() const noexcept { return *_event; }
  const std::tuple<const TArg&...>& Arguments() const noexcept { return _arg; }

 private:
  const std::shared_ptr<const CoreType>& _event;
  const std::tuple<const TArg&...> _arg;
};

}  // namespace detail

// Where model events over the model view TModel are recorded. Any thread.
template <class TModel>
class IEventQueue {
 public:
  virtual ~IEventQueue() = default;

  // Records the event `e` (with its argument `value`, when it takes one); an equal record
  // already waiting moves to the back. A missing event is ArgumentNullException "e".
  template <EventArgument... TArg>
  void Enqueue(const std::shared_ptr<
                   const IEventNoExcept<GuardRef<TModel>, std::type_identity_t<TArg>...>>& e,
               const TArg&... value) {
    static_assert(sizeof...(TArg) <= 1, "a model event takes at most one argument");
    if (!e) throw base::ArgumentNullException("e");
    EnqueueItem(detail::EventRaisingOf<TModel, TArg...>(e, value...));
  }

 protected:
  // The raising lives for the call only: a queue that keeps it keeps raising.Keep().
  virtual void EnqueueItem(const detail::EventRaising<TModel>& raising) = 0;
};

}  // namespace core
