#pragma once

// The model event queue. Model events are raised on whatever thread edits the model and only
// recorded here; once per frame the main thread dispatches them all under one read guard of the
// model, taken without waiting. An event raised several times between two dispatches (with
// equal arguments) is delivered once, at the place of its latest raising.
//
// One EventQueue object serves several model views (the composite model and the interfaces it
// implements): it implements IEventQueue<View> once per view, so every interface registration
// is an ordinary upcast, and all views share one order of delivery.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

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
  void EnqueueItem(EventRaising<TView>& raising) final { static_cast<Self*>(this)->Add(raising); }
};

}  // namespace detail

// The model event queue over the model TModel, serving also as the queue of each of TViews
// (interfaces that TModel implements).
//
// Its records wait in one list, oldest first, indexed by an open-addressing table of their
// hashes. Every operation holds the queue's one lock for its whole duration and calls no outside
// code but the records' equality and the moves of their arguments (and, for a new record,
// copying the event's shared pointer): the records and arguments an operation lets go of are
// destroyed after the lock is released (one may hold the last reference to an object whose
// destructor raises an event).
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
    std::unique_ptr<Item> item;
    Dispatcher dispatch = nullptr;
    const void* event = nullptr;  // the item's EventAddress()
    std::size_t tag = 0;          // the item's slot tag
  };
  using List = std::list<Entry>;
  using Node = typename List::iterator;
  // A place of the index: the tag of a waiting record, 0 when the place is free, and its node.
  struct Slot {
    std::size_t tag = 0;
    Node node{};
  };
  // Emptied list nodes kept for later records, as many as a busy frame queues.
  static constexpr std::size_t kSpareLimit = 500;
  static constexpr std::size_t kFirstSlots = 64;

  static logging::ILog& Log() {
    static logging::ILog& log =
        logging::LogManager::GetLogger("EventQueue<" + base::ShortTypeName<TModel>() + ">");
    return log;
  }

  // The record's hash with its lowest bit set, so that no tag is 0.
  static std::size_t TagOf(std::size_t hash) noexcept { return hash | 1u; }

  // A waiting equal record takes the raising's argument in place (the former one goes with the
  // raising, after the lock) and moves to the back; otherwise a new record is kept there.
  template <class TView>
  void Add(detail::EventRaising<TView>& raising) {
    const std::size_t tag = TagOf(raising.HashCode());
    std::unique_ptr<Item> record;  // the new record or the one let go: destroyed after the lock
    std::lock_guard lock(_lock);
    if (Slot* found = Find(raising, tag)) {
      const Node node = found->node;
      if (raising.HasArgument() &&
          !raising.PassArgumentTo(static_cast<detail::EventQueueItem<TView>&>(*node->item))) {
        record = raising.Keep();
        std::swap(node->item, record);
      }
      _items.splice(_items.end(), _items, node);
      return;
    }
    record = raising.Keep();
    if ((_used + 1) * 2 > _slots.size()) Rehash(std::max(kFirstSlots, _slots.size() * 2));
    if (_spare.empty()) {
      _items.emplace_back();
    } else {
      _items.splice(_items.end(), _spare, _spare.begin());
    }
    const Node node = std::prev(_items.end());
    node->item = std::move(record);
    node->dispatch = &DispatchAs<TView>;
    node->event = raising.EventId();
    node->tag = tag;
    Place(tag, node);
  }

  // The index's home place of `tag`: the high bits of a Fibonacci product, so that the event
  // addresses' zero low bits spread.
  std::size_t Home(std::size_t tag) const noexcept {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15u) >>
                                    _shift);
  }

  template <class TView>
  Slot* Find(const detail::EventRaising<TView>& raising, std::size_t tag) {
    if (_slots.empty()) return nullptr;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = Home(tag);; i = (i + 1) & mask) {
      Slot& slot = _slots[i];
      if (slot.tag == 0) return nullptr;
      if (slot.tag == tag && slot.node->event == raising.EventId() &&
          (!raising.HasArgument() || raising.Equals(*slot.node->item))) {
        return &slot;
      }
    }
  }

  // Into a table with a free place (at most half its places used).
  void Place(std::size_t tag, Node node) noexcept {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = Home(tag);
    while (_slots[i].tag != 0) i = (i + 1) & mask;
    _slots[i] = Slot{tag, node};
    ++_used;
  }

  // Removes the place of the waiting record `node`, moving back the records probed past it.
  void Unplace(Node node) noexcept {
    const std::size_t mask = _slots.size() - 1;
    std::size_t hole = Home(node->tag);
    while (_slots[hole].tag != node->tag || _slots[hole].node != node) hole = (hole + 1) & mask;
    for (std::size_t i = (hole + 1) & mask; _slots[i].tag != 0; i = (i + 1) & mask) {
      // A record may fill the hole unless its home lies after the hole, up to its own place.
      if (((i - Home(_slots[i].tag)) & mask) >= ((i - hole) & mask)) {
        _slots[hole] = _slots[i];
        hole = i;
      }
    }
    _slots[hole] = Slot{};
    --_used;
  }

  // `size` is a power of two.
  void Rehash(std::size_t size) {
    std::vector<Slot> slots(size);
    std::swap(slots, _slots);
    _shift = 64;
    for (std::size_t n = size; n > 1; n /= 2) --_shift;
    _used = 0;
    for (const Slot& slot : slots) {
      if (slot.tag != 0) Place(slot.tag, slot.node);
    }
  }

  std::optional<Entry> TryDequeue() {
    std::lock_guard lock(_lock);
    if (_items.empty()) return std::nullopt;
    Unplace(_items.begin());
    Entry& front = _items.front();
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
    std::vector<Slot> slots;
    std::lock_guard lock(_lock);
    items.swap(_items);
    spare.swap(_spare);
    slots.swap(_slots);
    _used = 0;
  }

  template <class TView>
  static void DispatchAs(const Item& item, const GuardRef<TModel>& model) {
    static_cast<const detail::EventQueueItem<TView>&>(item).Dispatch(GuardRef<TView>(model));
  }

  const std::shared_ptr<IGuardService<TModel>> _guardService;
  std::mutex _lock;
  List _items;               // oldest at the front
  List _spare;               // emptied nodes, their entries empty
  std::vector<Slot> _slots;  // every waiting record's place, by linear probing from its home
  std::size_t _used = 0;     // the places taken
  int _shift = 64;           // 64 less log2 of _slots.size()
};

}  // namespace core
