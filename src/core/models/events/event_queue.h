#pragma once

// The model event queue. Model events are raised on whatever thread edits the model and only
// recorded here; once per frame the main thread dispatches them all under one read guard of the
// model, taken without waiting. An event raised several times between two dispatches (with
// equal arguments) is delivered once, at the place of its latest raising.
//
// One EventQueue object serves several model views (the composite model and the interfaces it
// implements): it implements IEventQueue<View> once per view, so every interface registration
// is an ordinary upcast, and all views share one order of delivery.

#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "base/exceptions.h"
#include "base/task.h"
#include "base/type_name.h"
#include "core/app/service.h"
#include "core/models/events/event_core.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "logging/log_manager.h"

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

template <class Self, class TView>
class EventQueueFacet;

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

namespace detail {

template <class Self, class TView>
class EventQueueFacet : public IEventQueue<TView> {
 protected:
  void EnqueueItem(const EventRaising<TView>& raising) final {
    static_cast<Self*>(this)->Add(raising);
  }
};

}  // namespace detail

// The model event queue over the model TModel, serving also as the queue of each of TViews
// (interfaces that TModel implements).
//
// Its records wait in one list, oldest first, indexed by equality. Every operation holds the
// queue's one lock for its whole duration and calls no outside code but the records' hashing
// and equality (and, for a new record of an event without an argument, copying the event's
// shared pointer): the records an operation lets go of are destroyed after the lock is released
// (a record may hold the last reference to an object whose destructor raises an event).
template <class TModel, class... TViews>
class EventQueue final : public Service,
                         public detail::EventQueueFacet<EventQueue<TModel, TViews...>, TModel>,
                         public detail::EventQueueFacet<EventQueue<TModel, TViews...>, TViews>... {
  static_assert((std::is_convertible_v<TModel*, TViews*> && ...),
                "every view must be an interface of the model");

 public:
  explicit EventQueue(std::shared_ptr<IGuardService<TModel>> guardService)
      : _guardService(std::move(guardService)) {}

  // Main thread, once per frame. Takes the model's read guard without waiting; false when it is
  // busy (nothing is delivered and everything stays queued). Otherwise delivers every recorded
  // event, those recorded meanwhile included, and answers true. A failure other than a
  // handler's (those the events log themselves) is logged as "Dispatch"; the undelivered
  // events then wait for the next frame.
  bool TryDispatch() {
    try {
      Guard<TModel> guard = _guardService->TryRead();
      if (!guard.Acquired()) return false;
      const GuardRef<TModel> model(guard);
      while (auto entry = TryDequeue()) entry->dispatch(*entry->item, model);
    } catch (...) {
      Log().Error("Dispatch", std::current_exception());
    }
    return true;
  }

 protected:
  // Pending events are dropped.
  base::Task OnUninitialize() override {
    Clear();
    return base::Task::Completed();
  }

 private:
  template <class, class>
  friend class detail::EventQueueFacet;

  using Item = detail::EventQueueItemBase;
  using Dispatcher = void (*)(const Item& item, const GuardRef<TModel>& model);

  // A record with the dispatch of its view, so that one queue orders the events of every view.
  struct Entry {
    std::unique_ptr<const Item> item;
    Dispatcher dispatch = nullptr;
  };
  using List = std::list<Entry>;
  struct ItemHash {
    std::size_t operator()(const Item* item) const { return item->Hash(); }
  };
  struct ItemEqual {
    bool operator()(const Item* a, const Item* b) const { return a->Equals(*b); }
  };
  using Index = std::unordered_map<const Item*, typename List::iterator, ItemHash, ItemEqual>;
  // Emptied list nodes kept for later records, as many as a busy frame queues.
  static constexpr std::size_t kSpareLimit = 500;

  static logging::ILog& Log() {
    static logging::ILog& log =
        logging::LogManager::GetLogger("EventQueue<" + base::ShortTypeName<TModel>() + ">");
    return log;
  }

  // An event without an argument is only looked up when an equal record waits; one with an
  // argument is copied before the lock, and its copy takes the waiting record's place, so that
  // the queue delivers the argument of the latest raising.
  template <class TView>
  void Add(const detail::EventRaising<TView>& raising) {
    std::unique_ptr<const Item> kept;
    if (raising.HasArgument()) kept = raising.Keep();
    std::unique_ptr<const Item> released;  // destroyed after the lock
    std::lock_guard lock(_lock);
    auto found = _index.find(&raising);
    if (found != _index.end()) {
      typename List::iterator node = found->second;
      _items.splice(_items.end(), _items, node);
      if (!kept) return;
      auto key = _index.extract(found);
      released = std::exchange(node->item, std::move(kept));
      key.key() = node->item.get();
      _index.insert(std::move(key));
      return;
    }
    if (!kept) kept = raising.Keep();
    if (_spare.empty()) {
      _items.emplace_back();
    } else {
      _items.splice(_items.end(), _spare, _spare.begin());
    }
    Entry& entry = _items.back();
    try {
      _index.emplace(kept.get(), std::prev(_items.end()));
    } catch (...) {
      _spare.splice(_spare.begin(), _items, std::prev(_items.end()));
      throw;
    }
    entry.item = std::move(kept);
    entry.dispatch = &DispatchAs<TView>;
  }

  std::optional<Entry> TryDequeue() {
    std::lock_guard lock(_lock);
    if (_items.empty()) return std::nullopt;
    Entry& front = _items.front();
    _index.erase(front.item.get());
    std::optional<Entry> entry(std::move(front));
    if (_spare.size() < kSpareLimit) {
      _spare.splice(_spare.begin(), _items, _items.begin());
    } else {
      _items.pop_front();
    }
    return entry;
  }

  void Clear() {
    List items;
    List spare;
    Index index;
    std::lock_guard lock(_lock);
    items.swap(_items);
    spare.swap(_spare);
    index.swap(_index);
  }

  template <class TView>
  static void DispatchAs(const Item& item, const GuardRef<TModel>& model) {
    static_cast<const detail::EventQueueItem<TView>&>(item).Dispatch(GuardRef<TView>(model));
  }

  const std::shared_ptr<IGuardService<TModel>> _guardService;
  std::mutex _lock;
  List _items;   // oldest at the front
  List _spare;   // emptied nodes, their entries empty
  Index _index;  // every waiting record, mapped to its node in _items
};

}  // namespace core
