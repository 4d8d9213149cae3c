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
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/task.h"
#include "base/type_name.h"
#include "core/app/service.h"
#include "core/models/collections/distinct_queue.h"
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

// A recorded event, as the queue compares and describes it.
class EventQueueItemBase {
 public:
  virtual ~EventQueueItemBase() = default;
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

// Equal to an item of the same event (the same core) with an equal argument.
template <class TModel, class... TArg>
class EventItem final : public EventQueueItem<TModel> {
 public:
  EventItem(std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, TArg...>> e, TArg... arg)
      : _event(std::move(e)), _arg(std::move(arg)...) {}

  void Dispatch(const GuardRef<TModel>& model) const override {
    std::apply([&](const TArg&... arg) { _event->Dispatch(model, arg...); }, _arg);
  }

  bool Equals(const EventQueueItemBase& other) const override {
    auto* item = dynamic_cast<const EventItem*>(&other);
    return item == this || (item && item->_event == _event && item->_arg == _arg);
  }

  std::size_t Hash() const override {
    std::size_t hash = std::hash<const void*>{}(_event.get());
    ((hash = (hash * 397) ^ std::hash<TArg>{}(std::get<0>(_arg))), ...);
    return hash;
  }

  std::string ToString() const override {
    std::string text = _event->Tag().empty() ? "?" : _event->Tag();
    text += '(';
    text += base::ShortTypeName<TModel>();
    std::apply(
        [&](const TArg&... arg) {
          ((text += ", ", text += base::TypeName(typeid(arg), false)), ...);
        },
        _arg);
    text += ')';
    return text;
  }

 private:
  const std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, TArg...>> _event;
  const std::tuple<TArg...> _arg;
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
  void Enqueue(
      std::shared_ptr<const IEventNoExcept<GuardRef<TModel>, std::type_identity_t<TArg>...>> e,
      TArg... value) {
    static_assert(sizeof...(TArg) <= 1, "a model event takes at most one argument");
    if (!e) throw base::ArgumentNullException("e");
    EnqueueItem(std::make_shared<const detail::EventItem<TModel, TArg...>>(std::move(e),
                                                                           std::move(value)...));
  }

 protected:
  virtual void EnqueueItem(std::shared_ptr<const detail::EventQueueItem<TModel>> item) = 0;
};

namespace detail {

template <class Self, class TView>
class EventQueueFacet : public IEventQueue<TView> {
 protected:
  void EnqueueItem(std::shared_ptr<const EventQueueItem<TView>> item) final {
    static_cast<Self*>(this)->Add(std::move(item));
  }
};

}  // namespace detail

// The model event queue over the model TModel, serving also as the queue of each of TViews
// (interfaces that TModel implements).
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
      while (auto entry = _items.TryDequeue()) entry->dispatch(*entry->item, model);
    } catch (...) {
      Log().Error("Dispatch", std::current_exception());
    }
    return true;
  }

 protected:
  // Pending events are dropped.
  base::Task OnUninitialize() override {
    _items.Clear();
    return base::Task::Completed();
  }

 private:
  template <class, class>
  friend class detail::EventQueueFacet;

  // An item with the dispatch of its view, so that one queue orders the events of every view.
  struct Entry {
    std::shared_ptr<const detail::EventQueueItemBase> item;
    void (*dispatch)(const detail::EventQueueItemBase& item, const GuardRef<TModel>& model);
  };
  struct EntryHash {
    std::size_t operator()(const Entry& entry) const { return entry.item->Hash(); }
  };
  struct EntryEqual {
    bool operator()(const Entry& a, const Entry& b) const { return a.item->Equals(*b.item); }
  };

  static logging::ILog& Log() {
    static logging::ILog& log =
        logging::LogManager::GetLogger("EventQueue<" + base::ShortTypeName<TModel>() + ">");
    return log;
  }

  template <class TView>
  void Add(std::shared_ptr<const detail::EventQueueItem<TView>> item) {
    _items.Enqueue(Entry{std::move(item), &DispatchAs<TView>});
  }

  template <class TView>
  static void DispatchAs(const detail::EventQueueItemBase& item, const GuardRef<TModel>& model) {
    static_cast<const detail::EventQueueItem<TView>&>(item).Dispatch(GuardRef<TView>(model));
  }

  const std::shared_ptr<IGuardService<TModel>> _guardService;
  DistinctQueue<Entry, EntryHash, EntryEqual> _items;
};

}  // namespace core
