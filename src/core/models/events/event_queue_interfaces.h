#pragma once

// What a model event needs of the model event queue (event_queue.h): the queue's interface over
// one model view, and the records of one raising that the queue compares and keeps.

#include <concepts>
#include <cstddef>
#include <cstdint>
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
  using Base::Base;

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

  // Exchanges the argument with an equal one (so the hash stays): the queue's replacement of a
  // waiting record's argument by its latest raising's.
  void SwapArguments(std::tuple<TArg...>& arg) noexcept { _arg.swap(arg); }

 private:
  const std::shared_ptr<const CoreType> _event;
  std::tuple<TArg...> _arg;
};

// A raise of no event: out of line, so that a raise's usual road keeps no registers for it.
[[noreturn, gnu::noinline, gnu::cold]] inline void ThrowMissingEvent() {
  throw base::ArgumentNullException("e");
}

// What an event keeps of the queue's place of its record, so that raising it again finds the
// record without the queue's index: the queue that wrote it (by the stamp, which the queue draws
// anew whenever it frees a record's place) checks it under its lock before trusting it, and no
// other queue does.
struct EventQueueHint {
  void* node = nullptr;
  std::uint64_t stamp = 0;  // 0: nothing kept
};

// One raising, as the queue receives it: it borrows the event from the raiser for the call and
// holds a copy of the argument, made before the queue's lock; it makes the item a queue keeps
// only when asked, so that a queue which already holds an equal record compares without
// allocating. Its hash and the event's address are computed once, at construction.
template <class TModel>
class EventRaising : public EventQueueItemBase {
 public:
  const void* EventId() const noexcept { return _event; }
  std::size_t HashCode() const noexcept { return _hash; }
  bool HasArgument() const noexcept { return _hasArgument; }
  // The raiser's hint for the queue, or null.
  EventQueueHint* Hint() const noexcept { return _hint; }

  // Whether `item`, a record of this raising's event, holds an argument equal to this raising's
  // (true for an event without one).
  virtual bool ArgumentEquals(const EventQueueItemBase& item) const = 0;
  // Gives `item`, a waiting record equal to this raising (so of the same event and class), this
  // raising's argument, and takes the record's former one, which is destroyed with the raising.
  // False, with nothing changed, when the argument's swap may throw: the queue then replaces
  // the record by Keep().
  virtual bool PassArgumentTo(EventQueueItem<TModel>& item) noexcept = 0;
  // The record to keep, holding the event's core and the argument, moved out of this raising.
  virtual std::unique_ptr<EventQueueItem<TModel>> Keep() = 0;

 protected:
  EventRaising(const void* event, std::size_t hash, bool hasArgument, EventQueueHint* hint) noexcept
      : _event(event), _hash(hash), _hint(hint), _hasArgument(hasArgument) {}
  ~EventRaising() override = default;
  EventRaising(const EventRaising&) = delete;
  EventRaising& operator=(const EventRaising&) = delete;

 private:
  const void* const _event;
  const std::size_t _hash;
  EventQueueHint* const _hint;
  const bool _hasArgument;
};

template <class TModel, class... TArg>
class EventRaisingOf final
    : public EventRecordOf<EventRaising<TModel>, EventRaisingOf<TModel, TArg...>, TModel, TArg...> {
  using Record = EventRecord<TModel, TArg...>;
  using CoreType = typename Record::Core;
  using Base =
      EventRecordOf<EventRaising<TModel>, EventRaisingOf<TModel, TArg...>, TModel, TArg...>;

 public:
  EventRaisingOf(EventQueueHint* hint, const std::shared_ptr<const CoreType>& e, const TArg&... arg)
      : Base(e.get(), Record::Hash(*e, arg...), sizeof...(TArg) > 0, hint),
        _event(e),
        _arg(arg...) {}

  bool ArgumentEquals(const EventQueueItemBase& item) const override {
    if constexpr (sizeof...(TArg) == 0) {
      return true;
    } else {
      return static_cast<const EventItem<TModel, TArg...>&>(item).Arguments() == _arg;
    }
  }
  bool PassArgumentTo(EventQueueItem<TModel>& item) noexcept override {
    if constexpr (std::is_nothrow_swappable_v<std::tuple<TArg...>>) {
      static_cast<EventItem<TModel, TArg...>&>(item).SwapArguments(_arg);
      return true;
    } else {
      return false;
    }
  }
  std::unique_ptr<EventQueueItem<TModel>> Keep() override {
    return std::apply(
        [&](TArg&... arg) {
          return std::make_unique<EventItem<TModel, TArg...>>(_event, std::move(arg)...);
        },
        _arg);
  }

  const CoreType& Core() const noexcept { return *_event; }
  const std::tuple<TArg...>& Arguments() const noexcept { return _arg; }

 private:
  const std::shared_ptr<const CoreType>& _event;
  std::tuple<TArg...> _arg;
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
    Raise<TArg...>(nullptr, e, value...);
  }

  // The same, for a raiser that keeps `hint` for the queue, which reads and updates it under its
  // lock.
  template <EventArgument... TArg>
  void Enqueue(
      detail::EventQueueHint& hint,
      const std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, std::type_identity_t<TArg>...>>&
          e,
      const TArg&... value) {
    Raise<TArg...>(&hint, e, value...);
  }

 protected:
  // The raising lives for the call only: a queue that keeps it keeps raising.Keep().
  virtual void EnqueueItem(detail::EventRaising<TModel>& raising) = 0;

 private:
  template <class... TArg>
  void Raise(detail::EventQueueHint* hint,
             const std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, TArg...>>& e,
             const TArg&... value) {
    static_assert(sizeof...(TArg) <= 1, "a model event takes at most one argument");
    if (!e) [[unlikely]] {
      detail::ThrowMissingEvent();
    }
    detail::EventRaisingOf<TModel, TArg...> raising(hint, e, value...);
    EnqueueItem(raising);
  }
};

}  // namespace core
