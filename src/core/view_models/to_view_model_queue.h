#pragma once

// Inputs from view-side twins to their view-model members. A twin queues itself with a copy of
// the value; once a frame, after the notices, the main loop dispatches the queue and each member's
// Pull receives the value. An input equal to one already waiting (same twin, equal value by
// DefaultEquals) moves to the back, so repeated presses collapse; different values for one member
// all wait, in the order of their last queuing.
//
// Ownership: an item holds its twin strongly and reaches the member through the twin, which
// answers nullptr once the member is destroyed: such an input is dropped. An input queued after
// the queue's end is dropped too: nothing would dispatch it, and it would keep its twin (and
// what the twin holds) alive.
// Threads: Enqueue from any thread (the queue's own lock); Dispatch on the main thread only, and
// every member's Pull runs outside the lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/task.h"
#include "base/type_name.h"
#include "core/app/service.h"
#include "core/models/collections/distinct_queue.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/value_equality.h"

namespace core {

class ToViewModelQueue : public Service {
 public:
  class IItem {
   public:
    virtual ~IItem() = default;
    virtual void Dispatch() = 0;
    virtual bool Equals(const IItem& other) const = 0;
    virtual std::size_t Hash() const = 0;
    // The member's twin type and the value's type: "ViewProperty<int>(int)".
    virtual std::string ToString() const = 0;
  };

  // Queues the input. A missing twin is ArgumentNullException "fromV", nothing queued.
  template <class T>
  void Enqueue(std::shared_ptr<IToViewModel<T>> fromV, T value) {
    if (!fromV) throw base::ArgumentNullException("fromV");
    EnqueueItem(std::make_shared<EventItem<T>>(std::move(fromV), std::move(value)));
  }

  // Delivers everything queued, inputs queued meanwhile included. A failing member is logged
  // "Error in propeties queue" and the pass goes on; a failure of the queue itself is logged
  // "Dispatch" and what remains waits for the next frame.
  void Dispatch() noexcept;

  int32_t Count() const { return _items.Count(); }

 protected:
  base::Task OnInitialize() override;
  // Pending inputs are dropped, and so are later ones until the next start.
  base::Task OnUninitialize() override;

 private:
  template <class TArg1>
  class EventItem final : public IItem {
   public:
    EventItem(std::shared_ptr<IToViewModel<TArg1>> fromV, TArg1 value)
        : _fromV(std::move(fromV)), _value(std::move(value)) {}

    void Dispatch() override {
      if (IFromView<TArg1>* member = _fromV->Member()) member->Pull(_value);
    }
    bool Equals(const IItem& other) const override {
      if (&other == this) return true;
      auto* item = dynamic_cast<const EventItem*>(&other);
      return item && item->_fromV == _fromV && DefaultEquals(item->_value, _value);
    }
    std::size_t Hash() const override {
      auto target = static_cast<uint32_t>(std::hash<const void*>{}(_fromV.get()));
      return static_cast<uint32_t>(target * 397U) ^ DefaultHash(_value);
    }
    std::string ToString() const override {
      return base::TypeName(typeid(*_fromV), false) + "(" + base::ShortTypeName<TArg1>() + ")";
    }

   private:
    const std::shared_ptr<IToViewModel<TArg1>> _fromV;
    const TArg1 _value;
  };

  struct ItemComparer {
    std::size_t operator()(const std::shared_ptr<IItem>& item) const { return item->Hash(); }
    bool operator()(const std::shared_ptr<IItem>& a, const std::shared_ptr<IItem>& b) const {
      return a->Equals(*b);
    }
  };

  void EnqueueItem(std::shared_ptr<IItem> item);

  DistinctQueue<std::shared_ptr<IItem>, ItemComparer, ItemComparer> _items;
  std::atomic<bool> _ended{false};
};

}  // namespace core
