#pragma once

// The basic edits of the gameplay model. Each makes its change at once and answers the state that
// reverses it; the model's own editing operations are built from them.
//
// Fields and collections are named by reference functions, called now and again when the undo
// runs, so the undo reaches whatever the function leads to then: resolve from an owner that lives
// as long as the command (`[&user] -> int32_t& { return user.Data().gold; }`), never capture a
// reference into data that a full refresh may replace.
//
// A failing edit (an index outside a list, an item it does not hold, a key that is there or
// missing) throws before it changes or records anything.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class Undo final {
 public:
  template <class T>
  using TRef = std::function<T&()>;
  using IntRef = TRef<int32_t>;
  using DoubleRef = TRef<double>;
  using State = UndoStatePtr<IGameplayModel>;

  Undo() = delete;

  // Numbers: the change is applied now and subtracted again on undo. 32-bit arithmetic wraps
  // around, so the undo always restores the value.
  static State Increment(IntRef value) { return Change(std::move(value), 1); }
  static State Increment(DoubleRef value) { return Change(std::move(value), 1.0); }
  static State Change(IntRef value, int32_t by);
  static State Change(DoubleRef value, double by);

  // Writes `with`; the undo writes the old value back.
  template <class T>
  static State Update(std::type_identity_t<TRef<T>> value, T with) {
    T& field = value();
    auto state =
        UndoState::Gameplay<T>(field, [value](IGameplayModel&, const T& old) { value() = old; });
    field = std::move(with);
    return state;
  }

  // Appends `self`; the undo removes the first element equal to it.
  template <class T>
  static State Add(T self, std::type_identity_t<TRef<std::vector<T>>> to) {
    auto& list = to();
    auto state = UndoState::Gameplay<T>(self, [to](IGameplayModel&, const T& item) {
      auto& current = to();
      auto found = std::find(current.begin(), current.end(), item);
      if (found != current.end()) current.erase(found);
    });
    list.push_back(std::move(self));
    return state;
  }

  // Removes the element at `at`; the undo inserts it there again. An index outside the list is an
  // ArgumentOutOfRangeException.
  template <class T>
  static State Remove(int32_t at, TRef<std::vector<T>> from) {
    auto& list = from();
    CheckIndex(at, list.size(), false);
    auto state = UndoState::Gameplay<std::pair<int32_t, T>>(
        {at, list[static_cast<size_t>(at)]},
        [from](IGameplayModel&, const std::pair<int32_t, T>& removed) {
          auto& current = from();
          CheckIndex(removed.first, current.size(), true);
          current.insert(current.begin() + removed.first, removed.second);
        });
    list.erase(list.begin() + at);
    return state;
  }
  // Removes the first element equal to `self`, as the indexed form does; an item the list does not
  // hold is an ArgumentOutOfRangeException. For a list of int32_t the call Remove(x, list) is the
  // indexed form.
  template <class T>
  static State Remove(const T& self, std::type_identity_t<TRef<std::vector<T>>> from) {
    const auto& list = from();
    auto found = std::find(list.begin(), list.end(), self);
    int32_t at = found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
    return Remove<T>(at, std::move(from));
  }

  // Adds the pair; the undo removes the key. A key already there is an ArgumentException.
  template <class TKey, class TValue>
  static State Add(TKey self, TValue value,
                   std::type_identity_t<TRef<base::Dictionary<TKey, TValue>>> to) {
    auto& dictionary = to();
    auto state = UndoState::Gameplay<TKey>(
        self, [to](IGameplayModel&, const TKey& key) { to().Remove(key); });
    dictionary.Add(std::move(self), std::move(value));
    return state;
  }

  // Removes the key; the undo adds the pair again. A missing key is a KeyNotFoundException.
  template <class TKey, class TValue>
  static State Remove(TKey self, TRef<base::Dictionary<TKey, TValue>> from) {
    auto& dictionary = from();
    auto state = UndoState::Gameplay<std::pair<TKey, TValue>>(
        {self, dictionary[self]}, [from](IGameplayModel&, const std::pair<TKey, TValue>& removed) {
          from().Add(removed.first, removed.second);
        });
    dictionary.Remove(self);
    return state;
  }

  // Queues the model event now and again on undo, so that its listeners refresh after the undo as
  // they did after the change. The undo holds the event's core and queues it in the registered
  // model event queue: the model part that owns the event may be gone by then.
  static State Enqueue(core::IEvent<IGameplayModelReadonly>& e);
  template <core::EventArgument T>
  static State Enqueue(core::IEvent<IGameplayModelReadonly, T>& e, T x) {
    auto state = UndoState::Gameplay<T>(x, [event = e.Core()](IGameplayModel&, const T& value) {
      ModelEventQueue()->Enqueue(event, value);
    });
    e.Enqueue(x);
    return state;
  }

 private:
  static core::Dep<core::IEventQueue<IGameplayModelReadonly>> ModelEventQueue() {
    return core::Pull<core::IEventQueue<IGameplayModelReadonly>>();
  }

  // An element index (0 <= at < size) or, for an insertion, a position (0 <= at <= size).
  static void CheckIndex(int32_t at, size_t size, bool insertion);
};

}  // namespace game
