#pragma once

// One subscription to a keyed model event for every view model that follows one key of it (a
// marker per note, an object's view model per object id): a firing looks its argument's key up in
// a hash table from key to the dirty marks registered under it, instead of running one filter per
// subscriber, and allocates nothing while a key has at most kInlineMarks marks. The key is the
// argument itself, or what `TKeyOf` takes from it (an object's id from the object, so that an
// object rebuilt by a full update still reaches its view model).
// RefreshableViewModelSubscriber::EnableKeyed registers through it.
//
// Ownership: the registrations share the route; a table of weak references by the event's core
// finds it again, and the last registration's release unsubscribes it from the event (an event
// that is gone is skipped). Threads: main thread only, like the view models.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/models/events/event.h"
#include "core/models/events/event_core.h"
#include "core/models/guards/guard.h"

namespace core {

template <class TModel, class TArg, class TKeyOf = std::identity>
class KeyedEventRoute final {
  using CoreType = EventCore<GuardRef<TModel>, TArg>;

 public:
  using Key = std::remove_cvref_t<std::invoke_result_t<const TKeyOf&, const TArg&>>;
  // What a firing runs: run(target).
  struct Mark {
    void (*run)(void* target) = nullptr;
    void* target = nullptr;
  };
  // The marks of one key a firing runs without allocating.
  static constexpr size_t kInlineMarks = 4;

  KeyedEventRoute(const KeyedEventRoute&) = delete;
  KeyedEventRoute& operator=(const KeyedEventRoute&) = delete;
  ~KeyedEventRoute() {
    if (auto core = _core.lock()) core->Unsubscribe(_subscription);
    auto& routes = Routes();
    const auto held = routes.find(_coreKey);
    if (held != routes.end() && held->second.expired()) routes.erase(held);
  }

  // The event's route, subscribed to it once, at the first call.
  static std::shared_ptr<KeyedEventRoute> Of(IEvent<TModel, TArg>& e) {
    auto& routes = Routes();
    const std::shared_ptr<CoreType>& core = e.Core();
    if (const auto held = routes.find(core.get()); held != routes.end()) {
      auto route = held->second.lock();
      if (route && route->_core.lock() == core) return route;
    }
    std::shared_ptr<KeyedEventRoute> route(new KeyedEventRoute(e));
    routes[core.get()] = route;
    return route;
  }

  // Runs `mark` at every firing with `key`, until removed by the id returned.
  base::HandlerId Add(const Key& key, Mark mark) {
    const base::HandlerId id = base::NextHandlerId();
    _marks[key].push_back({id, mark});
    return id;
  }
  void Remove(const Key& key, base::HandlerId id) {
    const auto held = _marks.find(key);
    if (held == _marks.end()) return;
    auto& marks = held->second;
    marks.erase(std::remove_if(marks.begin(), marks.end(),
                               [id](const Entry& entry) { return entry.id == id; }),
                marks.end());
    if (marks.empty()) _marks.erase(held);
  }
  // The keys followed now; for tests.
  size_t KeysCount() const noexcept { return _marks.size(); }

 private:
  struct Entry {
    base::HandlerId id = 0;
    Mark mark;
  };

  explicit KeyedEventRoute(IEvent<TModel, TArg>& e) : _core(e.Core()), _coreKey(e.Core().get()) {
    _subscription = e.Subscribe([this](const GuardRef<TModel>&, const TArg& arg) { Dispatch(arg); },
                                "KeyedEventRoute");
  }

  void Dispatch(const TArg& arg) {
    const auto held = _marks.find(std::invoke(TKeyOf{}, arg));
    if (held == _marks.end()) return;
    // A copy: a mark may register or remove others (and so move or drop the key's list).
    const std::vector<Entry>& marks = held->second;
    if (marks.size() <= kInlineMarks) {
      Entry copied[kInlineMarks];
      const size_t count = marks.size();
      std::copy(marks.begin(), marks.end(), copied);
      for (size_t i = 0; i < count; ++i) copied[i].mark.run(copied[i].mark.target);
      return;
    }
    const std::vector<Entry> copied = marks;
    for (const Entry& entry : copied) entry.mark.run(entry.mark.target);
  }

  // Never destroyed: a route released during the program's exit still finds it.
  static std::unordered_map<const void*, std::weak_ptr<KeyedEventRoute>>& Routes() {
    static auto* routes = new std::unordered_map<const void*, std::weak_ptr<KeyedEventRoute>>();
    return *routes;
  }

  std::weak_ptr<CoreType> _core;
  const void* _coreKey;
  base::HandlerId _subscription = 0;
  std::unordered_map<Key, std::vector<Entry>> _marks;
};

}  // namespace core
