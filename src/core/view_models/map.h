#pragma once

// A bindable map: the view-model member that holds one child view model per key (scene objects
// by id, chat rooms by room id), filled from model data by the setters (collection_setters.h). A
// synchronisation goes by key: a key still in the data keeps its child, a new key gets a new one
// from `create`, a key no longer in the data loses its entry (the child is dropped; nothing is
// reused). Only a change of the set of keys queues the twin in ToViewQueue; changed values inside
// an entry reach the views through the child's own members. The entries have no defined order.
//
// The map never enables or disables its children: the views that show them do.
//
// Ownership: the view model holds the map as a plain data member (non-copyable, non-movable); the
// map owns its children and its twin, which points back by a raw pointer that the map's
// destructor clears (a detached twin counts 0 and finds no key).
// Threads: main thread only; nothing is locked. `_running` guards against a synchronisation
// started from inside a callback of the same map, not against other threads.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "base/dictionary.h"
#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/view_model.h"

namespace core {

template <class TKey>
class ViewMap;

// Called with each entry of a map, in the map's order.
template <class TKey>
using MapEntryVisitor = std::function<void(const TKey&, const std::shared_ptr<IRootViewModel>&)>;

template <class TKey>
class IMap : public IViewModelMember, public IToView {
 public:
  virtual int32_t Count() const = 0;
  // The child under `key`; an absent key is KeyNotFoundException.
  virtual std::shared_ptr<IRootViewModel> Item(const TKey& key) const = 0;
  // Walks the entries as (key, child), straight from the map; the map must not change meanwhile.
  virtual void Enumerate(const MapEntryVisitor<TKey>& visit) const = 0;
  virtual const std::shared_ptr<ViewMap<TKey>>& GetViewMap() const = 0;
};

// The view side of a map: holds no copy of the entries, reads through to the map.
template <class TKey>
class ViewMap final : public IFromViewModel {
 public:
  explicit ViewMap(IMap<TKey>& map) : _map(&map) {}
  ViewMap(const ViewMap&) = delete;
  ViewMap& operator=(const ViewMap&) = delete;

  // The map's child; an absent key (every key, once detached) is KeyNotFoundException.
  std::shared_ptr<IRootViewModel> Item(const TKey& key) const {
    if (!_map) throw base::KeyNotFoundException();
    return _map->Item(key);
  }
  // 0 once the map is gone.
  int32_t Count() const { return _map ? _map->Count() : 0; }
  // The map's entries; none once the map is gone.
  void Enumerate(const MapEntryVisitor<TKey>& visit) const {
    if (_map) _map->Enumerate(visit);
  }

  // From ToViewQueue: raises OnChange unless the map is gone.
  void Pull() override {
    if (_map) _onChange.Raise();
  }
  base::MulticastEvent<>& OnChange() override { return _onChange; }

  // The map's end: the twin then shows nothing.
  void Detach() noexcept { _map = nullptr; }

 private:
  IMap<TKey>* _map;
  base::MulticastEvent<> _onChange;
};

template <class TKey, class TViewModel, class TRange>
class MapSetterAs;
template <class TKey, class TViewModel, class TRange>
class MapModelSetterAs;

template <class TKey, class TViewModel>
requires std::derived_from<TViewModel, IRootViewModel>
class Map final : public IMap<TKey> {
 public:
  using Child = std::shared_ptr<TViewModel>;
  // The key of one data item.
  template <class TData>
  using GetKeyDelegate = std::function<TKey(const TData&)>;
  // A new child.
  using CreateDelegate = std::function<Child()>;
  // Fills the child (a TDViewModel) from one data item; the map keeps its entry whatever it
  // returns.
  template <class TDViewModel, class TData>
  using SetDelegate = std::function<Child(const std::shared_ptr<TDViewModel>&, const TData&)>;
  // The same with the model at hand.
  template <class TDViewModel, class TModel, class TData>
  using ModelSetDelegate =
      std::function<Child(const std::shared_ptr<TDViewModel>&, const TModel&, const TData&)>;

  Map() = default;
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;
  ~Map() override { _viewMap->Detach(); }

  int32_t Count() const override { return _viewModels.Count(); }
  // KeyNotFoundException for an absent key.
  std::shared_ptr<IRootViewModel> Item(const TKey& key) const override { return _viewModels[key]; }
  void Enumerate(const MapEntryVisitor<TKey>& visit) const override {
    for (const auto& [key, child] : _viewModels) visit(key, child);
  }
  const std::shared_ptr<ViewMap<TKey>>& GetViewMap() const override { return _viewMap; }

  // The (key, child) pairs; the map must not change during a walk.
  auto begin() const noexcept { return _viewModels.begin(); }
  auto end() const noexcept { return _viewModels.end(); }

  // Drops every entry; pushes when there were some. Runs also inside a synchronisation.
  void Clear() {
    const int32_t count = _viewModels.Count();
    _viewModels.Clear();
    if (count > 0) Push();
  }

  // Makes the views re-read the map at the next notice step.
  void Push() override { _toViewQueue->Enqueue(_viewMap); }

 private:
  template <class, class, class>
  friend class MapSetterAs;
  template <class, class, class>
  friend class MapModelSetterAs;

  // Clears `_running` and `_toRemove` on every path, so a throwing callback leaves the map
  // usable.
  class RunningScope {
   public:
    explicit RunningScope(Map& map) noexcept : _map(map) { _map._running = true; }
    ~RunningScope() {
      _map._toRemove.clear();
      _map._running = false;
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

   private:
    Map& _map;
  };

  // Synchronises by key with `datas` (nullptr: Clear). A failing callback or enumeration ends
  // the synchronisation there: entries added or updated stay, none is removed, nothing pushed.
  template <class TRange, class TGetKey, class TCreate, class TSet>
  void InternalSet(const TRange* datas, TGetKey&& getKey, TCreate&& create, TSet&& set) {
    if (_running) return;
    RunningScope running(*this);
    if (!datas) {
      Clear();
      return;
    }
    for (const auto& entry : _viewModels) _toRemove.insert(entry.first);
    bool changed = false;
    for (const auto& item : *datas) {
      TKey key = getKey(item);
      _toRemove.erase(key);
      if (Fill(key, item, create, set)) changed = true;
    }
    for (const TKey& key : _toRemove) {
      _viewModels.Remove(key);
      changed = true;
    }
    _toRemove.clear();
    if (changed) Push();
  }

  // Adds or updates an entry per data item (nullptr: nothing); never removes.
  template <class TRange, class TGetKey, class TCreate, class TSet>
  void InternalAdd(const TRange* datas, TGetKey&& getKey, TCreate&& create, TSet&& set) {
    if (_running) return;
    RunningScope running(*this);
    if (!datas) return;
    bool added = false;
    for (const auto& item : *datas) {
      TKey key = getKey(item);
      if (Fill(key, item, create, set)) added = true;
    }
    if (added) Push();
  }

  // The entry under `key` (made by `create` when missing) filled by `set`; true when it was
  // made. A child that `create` hands back while another key holds it is refused.
  template <class TData, class TCreate, class TSet>
  bool Fill(const TKey& key, const TData& item, TCreate& create, TSet& set) {
    Child child;
    bool made = false;
    if (!_viewModels.TryGetValue(key, child)) {
      child = create();
      CheckNotHeld(child, key);
      _viewModels.Add(key, child);
      made = true;
    }
    // The copy keeps the child alive should the callback clear the map.
    set(child, item);
    return made;
  }

  void CheckNotHeld(const Child& child, const TKey& askedKey) const {
    if (!child) return;
    for (const auto& [key, held] : _viewModels) {
      if (held == child) {
        collection_detail::ThrowHeldTwice(base::TypeName(typeid(*child), true),
                                          "key " + KeyText(key) + " of the map",
                                          "key " + KeyText(askedKey));
      }
    }
  }
  static std::string KeyText(const TKey& key) {
    if constexpr (requires(std::string & out) { base::AppendText(out, key, std::string_view()); }) {
      return base::Format("{0}", key);
    } else {
      return "of type " + base::ShortTypeName<TKey>();
    }
  }

  std::shared_ptr<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>().Get();
  const std::shared_ptr<ViewMap<TKey>> _viewMap = std::make_shared<ViewMap<TKey>>(*this);
  base::Dictionary<TKey, Child> _viewModels;
  std::unordered_set<TKey> _toRemove;  // the keys not yet seen; empty between operations
  bool _running = false;
};

}  // namespace core
