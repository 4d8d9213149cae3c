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
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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

// The event queue's lock. Its holders run no outside code (at most they allocate), so it is held
// briefly: taking it is one exchange, a waiter yields until it is free, and releasing is a store.
class EventQueueLock {
 public:
  void lock() noexcept {
    if (_held.exchange(true, std::memory_order_acquire)) [[unlikely]] {
      Wait();
    }
  }
  void unlock() noexcept { _held.store(false, std::memory_order_release); }

 private:
  // Out of line, so that a holder's usual road keeps no registers for it.
  [[gnu::noinline]] void Wait() noexcept {
    do {
      do {
        std::this_thread::yield();
      } while (_held.load(std::memory_order_relaxed));
    } while (_held.exchange(true, std::memory_order_acquire));
  }

  std::atomic<bool> _held{false};
};

// A new process-wide unique stamp of a queue's nodes; never 0.
inline std::uint64_t NextEventQueueStamp() noexcept {
  static constinit std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class Self, class TView>
class EventQueueFacet : public IEventQueue<TView> {
 protected:
  void EnqueueItem(EventRaising<TView>& raising) final { static_cast<Self*>(this)->Add(raising); }
};

}  // namespace detail

// The model event queue over the model TModel, serving also as the queue of each of TViews
// (interfaces that TModel implements).
//
// Its records wait in one doubly linked list, oldest first, indexed by an open-addressing table of
// their hashes and events (so a raising of an event without an argument finds its record without
// reading the list). A raising with a hint (an Event's) finds its record through the hint when it
// still names it, without the index. Every operation holds the queue's one lock for its whole
// duration and calls no outside code but the records' equality and the moves of their arguments
// (and, for a new record, copying the event's shared pointer): the records and arguments an
// operation lets go of are destroyed after the lock is released (one may hold the last reference to
// an object whose destructor raises an event).
template <class TModel, class... TViews>
class EventQueue final : public Service,
                         public detail::EventQueueFacet<EventQueue<TModel, TViews...>, TModel>,
                         public detail::EventQueueFacet<EventQueue<TModel, TViews...>, TViews>... {
  static_assert((std::is_convertible_v<TModel*, TViews*> && ...),
                "every view must be an interface of the model");

 public:
  explicit EventQueue(std::shared_ptr<IGuardService<TModel>> guardService)
      : _guardService(std::move(guardService)) {}
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue() override {
    Delete(_order.next, &_order);
    Delete(_spare, nullptr);
  }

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

  struct Links {
    Links* prev;
    Links* next;
  };
  // A waiting record with the dispatch of its view, so that one queue orders the events of every
  // view.
  struct Node : Links {
    std::unique_ptr<Item> item;
    Dispatcher dispatch = nullptr;
    std::size_t tag = 0;          // the item's slot tag; 0 once the node is emptied
    const void* event = nullptr;  // the item's EventAddress()
  };
  // A dequeued record.
  struct Entry {
    std::unique_ptr<Item> item;
    Dispatcher dispatch = nullptr;
  };
  // A place of the index: the tag of a waiting record (0 when the place is free), its event (the
  // item's EventAddress()) and its node.
  struct Slot {
    std::size_t tag = 0;
    const void* event = nullptr;
    Node* node = nullptr;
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
  //
  // The usual raise is of an event without an argument whose hint names its waiting record; every
  // other raise goes on to AddLocked under the same hold of the lock.
  template <class TView>
  void Add(detail::EventRaising<TView>& raising) {
    const std::size_t tag = TagOf(raising.HashCode());
    detail::EventQueueHint* const hint = raising.Hint();
    std::unique_lock lock(_lock);
    Node* const hinted = hint != nullptr ? Hinted(*hint, raising.EventId(), tag) : nullptr;
    if (hinted != nullptr && !raising.HasArgument()) {
      MoveToBack(hinted);
      return;
    }
    AddLocked(std::move(lock), raising, hinted, tag);
  }

  // The rest of Add: `hinted` is the node the raising's hint names when it is of the raising's
  // event, its argument not compared yet.
  template <class TView>
  [[gnu::noinline]] void AddLocked(std::unique_lock<detail::EventQueueLock> held,
                                   detail::EventRaising<TView>& raising, Node* hinted,
                                   std::size_t tag) {
    std::unique_ptr<Item> record;  // the new record or the one let go: destroyed after the lock
    const std::unique_lock lock(std::move(held));
    Node* node = hinted != nullptr && raising.ArgumentEquals(*hinted->item) ? hinted : nullptr;
    if (node == nullptr) {
      if (Slot* found = Find(raising, tag)) {
        node = found->node;
        Remember(raising.Hint(), node);
      }
    }
    if (node != nullptr) {
      if (raising.HasArgument() &&
          !raising.PassArgumentTo(static_cast<detail::EventQueueItem<TView>&>(*node->item))) {
        record = raising.Keep();
        std::swap(node->item, record);
      }
      MoveToBack(node);
      return;
    }
    record = raising.Keep();
    if ((_used + 1) * 2 > _slots.size()) Rehash(std::max(kFirstSlots, _slots.size() * 2));
    if (_spare == nullptr) {
      node = new Node;
    } else {
      node = static_cast<Node*>(_spare);
      _spare = _spare->next;
      --_spareCount;
    }
    node->item = std::move(record);
    node->dispatch = &DispatchAs<TView>;
    node->tag = tag;
    node->event = raising.EventId();
    Append(node);
    Place(Slot{tag, raising.EventId(), node});
    Remember(raising.Hint(), node);
  }

  // The waiting record of the event `event` with the tag `tag` that `hint` names, or null. A hint
  // of this queue's stamp names a node that is still allocated (waiting or spare); an emptied node
  // has tag 0.
  Node* Hinted(const detail::EventQueueHint& hint, const void* event, std::size_t tag) const {
    if (hint.stamp != _stamp) return nullptr;
    Node* const node = static_cast<Node*>(hint.node);
    if (node->tag != tag || node->event != event) return nullptr;
    return node;
  }

  void Remember(detail::EventQueueHint* hint, Node* node) const noexcept {
    if (hint == nullptr) return;
    hint->node = node;
    hint->stamp = _stamp;
  }

  void MoveToBack(Node* node) noexcept {
    if (node == _order.prev) return;
    Unlink(node);
    Append(node);
  }

  void Append(Node* node) noexcept {
    node->prev = _order.prev;
    node->next = &_order;
    _order.prev->next = node;
    _order.prev = node;
  }

  static void Unlink(Links* node) noexcept {
    node->prev->next = node->next;
    node->next->prev = node->prev;
  }

  // Deletes the nodes from `first` up to `end`.
  static void Delete(Links* first, const Links* end) noexcept {
    while (first != end) {
      Links* const next = first->next;
      delete static_cast<Node*>(first);
      first = next;
    }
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
      if (slot.tag == tag && slot.event == raising.EventId() &&
          (!raising.HasArgument() || raising.ArgumentEquals(*slot.node->item))) {
        return &slot;
      }
    }
  }

  // Into a table with a free place (at most half its places used).
  void Place(const Slot& place) noexcept {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = Home(place.tag);
    while (_slots[i].tag != 0) i = (i + 1) & mask;
    _slots[i] = place;
    ++_used;
  }

  // Removes the place of the waiting record `node`, moving back the records probed past it.
  void Unplace(const Node* node) noexcept {
    const std::size_t mask = _slots.size() - 1;
    std::size_t hole = Home(node->tag);
    while (_slots[hole].node != node) hole = (hole + 1) & mask;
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
      if (slot.tag != 0) Place(slot);
    }
  }

  std::optional<Entry> TryDequeue() {
    std::lock_guard lock(_lock);
    if (_order.next == &_order) return std::nullopt;
    Node* const front = static_cast<Node*>(_order.next);
    Unplace(front);
    Unlink(front);
    front->tag = 0;
    std::optional<Entry> entry(Entry{std::move(front->item), front->dispatch});
    if (_spareCount < kSpareLimit) {
      front->next = _spare;
      _spare = front;
      ++_spareCount;
    } else {
      delete front;
      _stamp = detail::NextEventQueueStamp();  // no hint names a freed node
    }
    return entry;
  }

  // The records are destroyed after the lock is released.
  void Clear() {
    Links* items = nullptr;
    Links* spare = nullptr;
    std::vector<Slot> slots;
    {
      std::lock_guard lock(_lock);
      if (_order.next != &_order) {
        items = _order.next;
        _order.prev->next = nullptr;
        _order.prev = _order.next = &_order;
      }
      spare = std::exchange(_spare, nullptr);
      _spareCount = 0;
      slots.swap(_slots);
      _used = 0;
      _stamp = detail::NextEventQueueStamp();
    }
    Delete(items, nullptr);
    Delete(spare, nullptr);
  }

  template <class TView>
  static void DispatchAs(const Item& item, const GuardRef<TModel>& model) {
    static_cast<const detail::EventQueueItem<TView>&>(item).Dispatch(GuardRef<TView>(model));
  }

  const std::shared_ptr<IGuardService<TModel>> _guardService;
  detail::EventQueueLock _lock;
  std::uint64_t _stamp = detail::NextEventQueueStamp();  // of the hints that name live nodes
  Links _order{&_order, &_order};  // the waiting records' nodes, oldest next to it
  Links* _spare = nullptr;         // emptied nodes, chained by `next`, their items empty
  std::size_t _spareCount = 0;
  std::vector<Slot> _slots;  // every waiting record's place, by linear probing from its home
  std::size_t _used = 0;     // the places taken
  int _shift = 64;           // 64 less log2 of _slots.size()
};

}  // namespace core
