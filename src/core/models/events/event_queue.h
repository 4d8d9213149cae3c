#pragma once

// The model event queue. Model events are raised on whatever thread edits the model and only
// recorded here; once per frame the main thread dispatches them all under one read guard of the
// model, taken without waiting. An event raised several times between two dispatches (with
// equal arguments) is delivered once, at the place of its latest raising.
//
// One EventQueue object serves several model views (the composite model and the interfaces it
// implements): it implements IEventQueue<View> once per view, so every interface registration
// is an ordinary upcast, and all views share one order of delivery.

#include <cstddef>
#include <exception>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/task.h"
#include "base/type_name.h"
#include "core/app/service.h"
#include "core/models/events/event_queue_interfaces.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "logging/log_manager.h"

namespace core {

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
