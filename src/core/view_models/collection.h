#pragma once

// A bindable collection: the view-model member that holds one child view model per row of a list
// on screen, filled from model data by the setters (collection_setters.h). A synchronisation goes
// by index: data item i goes to the child standing at index i, children beyond the data leave for
// a reuse cache (a stack: the last one in is reused first), and a growing list takes children from
// the cache before it creates any. A change queues the twin once in ToViewQueue; at the notice
// step the twin raises OnChange and the views read Count and Item straight from the collection.
//
// The collection never enables or disables its children: the views that show them do.
//
// Ownership: the view model holds the collection as a plain data member (non-copyable,
// non-movable); the collection owns its children, its cache and its twin. The twin points back by
// a raw pointer that the collection's destructor clears (a detached twin counts 0).
// Threads: main thread only; nothing is locked. `_running` guards against a synchronisation
// started from inside a callback of the same collection, not against other threads.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/view_model.h"

namespace core {

class ViewCollection;

class ICollection : public IViewModelMember, public IToView {
 public:
  // The child at a zero-based index; ArgumentOutOfRangeException "index" outside [0, Count).
  virtual std::shared_ptr<IRootViewModel> Item(int32_t index) const = 0;
  virtual int32_t Count() const = 0;
  virtual const std::shared_ptr<ViewCollection>& GetViewCollection() const = 0;
};

// The view side of a collection: holds no copy of the children, reads through to the collection.
class ViewCollection final : public IFromViewModel {
 public:
  explicit ViewCollection(ICollection& collection) : _collection(&collection) {}
  ViewCollection(const ViewCollection&) = delete;
  ViewCollection& operator=(const ViewCollection&) = delete;

  // The collection's child; out of range (always, once detached) ArgumentOutOfRangeException.
  std::shared_ptr<IRootViewModel> Item(int32_t index) const;
  // 0 once the collection is gone.
  int32_t Count() const;

  // From ToViewQueue: raises OnChange unless the collection is gone.
  void Pull() override;
  base::MulticastEvent<>& OnChange() override { return _onChange; }

  // The collection's end: the twin then shows nothing.
  void Detach() noexcept { _collection = nullptr; }

 private:
  ICollection* _collection;
  base::MulticastEvent<> _onChange;
};

// What every collection shares whatever its child type: the twin and the queue it is pushed to.
class CollectionBase : public ICollection {
 public:
  CollectionBase(const CollectionBase&) = delete;
  CollectionBase& operator=(const CollectionBase&) = delete;
  ~CollectionBase() override { _viewCollection->Detach(); }

  const std::shared_ptr<ViewCollection>& GetViewCollection() const final { return _viewCollection; }
  // Makes the views re-read the collection at the next notice step.
  void Push() final { _toViewQueue->Enqueue(_viewCollection); }

 protected:
  CollectionBase() = default;

  // ArgumentOutOfRangeException "index" unless 0 <= index < count.
  static void CheckIndex(int32_t index, int32_t count);

 private:
  // First: a missing queue fails the construction before the twin exists.
  std::shared_ptr<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>().Get();
  const std::shared_ptr<ViewCollection> _viewCollection = std::make_shared<ViewCollection>(*this);
};

namespace collection_detail {

// Sorts by `less` with a merge sort whose loops are bounded by the range, whatever `less` answers:
// comparisons come from screen code and need not be strict weak orders.
template <class T, class Less>
void MergeSort(std::vector<T>& items, Less&& less) {
  const std::size_t size = items.size();
  if (size < 2) return;
  std::vector<T> scratch(size);
  std::vector<T>* from = &items;
  std::vector<T>* to = &scratch;
  for (std::size_t width = 1; width < size; width *= 2) {
    for (std::size_t left = 0; left < size; left += 2 * width) {
      const std::size_t mid = std::min(left + width, size);
      const std::size_t right = std::min(left + 2 * width, size);
      std::size_t i = left;
      std::size_t j = mid;
      std::size_t out = left;
      while (i < mid && j < right) {
        // The right one goes first only when it is strictly less: equal runs keep their order.
        if (less((*from)[j], (*from)[i])) {
          (*to)[out++] = std::move((*from)[j++]);
        } else {
          (*to)[out++] = std::move((*from)[i++]);
        }
      }
      while (i < mid) (*to)[out++] = std::move((*from)[i++]);
      while (j < right) (*to)[out++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}

// The InvalidOperationException of a child handed back for a second place of one collection or
// map: two item views would enable, disable and bind one object.
[[noreturn]] void ThrowHeldTwice(const std::string& childClass, const std::string& heldAt,
                                 const std::string& askedAt);

}  // namespace collection_detail

template <class TViewModel, class TRange>
class CollectionSetterAs;
template <class TViewModel, class TRange>
class CollectionModelSetterAs;

template <class TViewModel>
requires std::derived_from<TViewModel, IRootViewModel>
class Collection final : public CollectionBase {
 public:
  using Child = std::shared_ptr<TViewModel>;
  // A new child.
  using CreateDelegate = std::function<Child()>;
  // Fills the child (a TDViewModel) from one data item and returns the child that is to stand at
  // its place.
  template <class TDViewModel, class TData>
  using SetDelegate = std::function<Child(const std::shared_ptr<TDViewModel>&, const TData&)>;
  // The same with the model at hand.
  template <class TDViewModel, class TModel, class TData>
  using ModelSetDelegate =
      std::function<Child(const std::shared_ptr<TDViewModel>&, const TModel&, const TData&)>;
  // Negative, zero or positive, as a standard comparison function.
  using Comparison = std::function<int(const Child&, const Child&)>;

  Collection() = default;

  int32_t Count() const override { return static_cast<int32_t>(_list.size()); }
  // ArgumentOutOfRangeException "index" outside [0, Count).
  const Child& At(int32_t index) const {
    CheckIndex(index, Count());
    return _list[static_cast<std::size_t>(index)];
  }
  std::shared_ptr<IRootViewModel> Item(int32_t index) const override { return At(index); }

  // The children in display order; the collection must not change during a walk.
  auto begin() const noexcept { return _list.cbegin(); }
  auto end() const noexcept { return _list.cend(); }
  const Collection& AsEnumerable() const noexcept { return *this; }

  // Empties the list into the reuse cache (the last child is reused first); pushes when there
  // were children. Runs also inside a synchronisation.
  void Clear() {
    const std::size_t count = _list.size();
    for (Child& child : _list) _removing.push_back(std::move(child));
    _list.clear();
    MoveRemovedToCache();
    if (count > 0) Push();
  }

  // Every later synchronisation sorts by it; neither re-sorts nor pushes now.
  void SetComparer(Comparison comparison) { _comparison = std::move(comparison); }
  void ResetComparer() { _comparison = nullptr; }

 private:
  template <class, class>
  friend class CollectionSetterAs;
  template <class, class>
  friend class CollectionModelSetterAs;

  // Clears `_running` on every path, so a throwing callback leaves the collection usable.
  class RunningScope {
   public:
    explicit RunningScope(bool& running) noexcept : _running(running) { _running = true; }
    ~RunningScope() { _running = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

   private:
    bool& _running;
  };

  // Synchronises by index with `datas` (nullptr: Clear). `create()` gives a new child;
  // `set(child, item)` fills it and gives the child to stand at its place. A failing callback or
  // enumeration ends the synchronisation there: what was updated or appended stays, nothing is
  // trimmed, sorted or pushed.
  template <class TRange, class TCreate, class TSet>
  void InternalSet(const TRange* datas, TCreate&& create, TSet&& set) {
    if (_running) return;
    RunningScope running(_running);
    if (!datas) {
      Clear();
      return;
    }
    std::size_t index = 0;
    bool changed = false;
    for (const auto& item : *datas) {
      if (index < _list.size()) {
        // A copy: a callback may clear the list under us.
        Child child = _list[index];
        Child result = set(child, item);
        if (result.get() != child.get()) CheckNotHeld(result, index);
        if (index < _list.size()) _list[index] = std::move(result);
      } else {
        Append(create, set, item);
      }
      ++index;
      changed = true;
    }
    while (_list.size() > index) {
      _removing.push_back(std::move(_list.back()));
      _list.pop_back();
      changed = true;
    }
    if (_comparison) {
      collection_detail::MergeSort(
          _list, [this](const Child& a, const Child& b) { return _comparison(a, b) < 0; });
    }
    MoveRemovedToCache();
    if (changed) Push();
  }

  // Appends one child per data item (nullptr: nothing); never trims, never sorts.
  template <class TRange, class TCreate, class TSet>
  void InternalAdd(const TRange* datas, TCreate&& create, TSet&& set) {
    if (_running) return;
    RunningScope running(_running);
    if (!datas) return;
    bool added = false;
    for (const auto& item : *datas) {
      Append(create, set, item);
      added = true;
    }
    if (added) Push();
  }

  // A child from the cache (or `create`), filled and appended. A child taken whose fill fails
  // goes back to the cache; one that `create` hands back while it is held here is refused.
  template <class TCreate, class TSet, class TData>
  void Append(TCreate& create, TSet& set, const TData& item) {
    Child child;
    if (_cache.empty()) {
      child = create();
      CheckNotHeld(child, _list.size());
    } else {
      child = std::move(_cache.back());
      _cache.pop_back();
    }
    Child result;
    try {
      result = set(child, item);
      if (result.get() != child.get()) CheckNotHeld(result, _list.size());
    } catch (...) {
      _cache.push_back(std::move(child));
      throw;
    }
    _list.push_back(std::move(result));
  }

  void MoveRemovedToCache() {
    for (Child& child : _removing) _cache.push_back(std::move(child));
    _removing.clear();
  }

  // Refuses `child` for `askedIndex` when it is held at another index, in the cache or among the
  // children being removed. Runs only where a callback hands back a child the collection did not
  // give it, so the common path (the same child refilled) costs nothing.
  void CheckNotHeld(const Child& child, std::size_t askedIndex) const {
    if (!child) return;
    const std::string asked = "index " + std::to_string(askedIndex) + " of the collection";
    for (std::size_t i = 0; i < _list.size(); ++i) {
      if (i != askedIndex && _list[i] == child) {
        Fail(child, "index " + std::to_string(i) + " of the collection", asked);
      }
    }
    for (const Child& cached : _cache) {
      if (cached == child) Fail(child, "the collection's reuse cache", asked);
    }
    for (const Child& removing : _removing) {
      if (removing == child) Fail(child, "the collection's reuse cache", asked);
    }
  }
  [[noreturn]] static void Fail(const Child& child, const std::string& heldAt,
                                const std::string& askedAt) {
    collection_detail::ThrowHeldTwice(base::TypeName(typeid(*child), true), heldAt, askedAt);
  }

  std::vector<Child> _list;
  std::vector<Child> _cache;     // a stack: the child added last is reused first
  std::vector<Child> _removing;  // empty between operations
  Comparison _comparison;
  bool _running = false;
};

}  // namespace core
