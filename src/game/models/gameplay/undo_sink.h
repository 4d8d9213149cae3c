#pragma once

// Where an edit puts the states that reverse it. A recording sink keeps them in order and joins
// them into one state when asked (undoing runs the latest first, as UndoState::SaveTo's joins
// do); an empty sink records nothing, for edits that nobody undoes state by state (the
// normalization's crafting turnovers and recycling runs), so they build no states at all.
//
//   UndoSink<IGameplayModel> sink;                 // records
//   crafting.FinishIteration(order, sink);
//   UndoStatePtr<IGameplayModel> undo = sink.Take();
//
//   auto none = UndoSink<IGameplayModel>::Empty();  // the same edit, recording nothing
//   crafting.FinishIteration(order, none);
//
// Besides whole states, an edit that makes many small steps (the goal tracking) writes its fields
// through the sink (Set) and names the events that undoing raises again (SaveRaise): the sink
// keeps each step as a plain record, so such an edit makes no state of its own.
//
// An edit that is all or nothing takes back its own steps when one fails whatever the sink: it
// records what it needs for that itself, into a rollback sink when its caller's sink is empty.
// Same threads as the states: the model's edit guard.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

template <class TModel>
class UndoSink final {
 public:
  // Raises an event again on undo: the event and its argument as SaveRaise took them.
  using Raise = void (*)(const std::shared_ptr<const void>& event,
                         const std::shared_ptr<const void>& argument);

  // A sink that records, holding none yet.
  UndoSink() = default;
  // A sink that records nothing.
  static UndoSink Empty() {
    UndoSink sink;
    sink._records = false;
    return sink;
  }
  // A sink that records, for Undo within the edit that fills it (the same as a recording sink).
  static UndoSink Rollback() { return UndoSink(); }

  bool Records() const noexcept { return _records; }
  // A new sink of another model that records when this one does.
  template <class TOther>
  UndoSink<TOther> Alike() const {
    return _records ? UndoSink<TOther>() : UndoSink<TOther>::Empty();
  }

  // Adds the state after the ones saved before (none adds nothing).
  void Save(const UndoStatePtr<TModel>& state) {
    if (_records && state) _entries.emplace_back(state);
  }
  // Adds the state of an action on the model; the action is kept only when recording. An empty
  // action is an ArgumentNullException "undo", as a state refuses one.
  template <class F>
  requires std::is_invocable_v<F&, TModel&>
  void Save(F&& undo) {
    if (!_records) return;
    std::function<void(TModel&)> action(std::forward<F>(undo));
    if (!action) throw base::ArgumentNullException("undo");
    _entries.emplace_back(std::move(action));
  }
  // The same for an action that ignores the model.
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_invocable_v<F&, TModel&>) void Save(F&& undo) {
    if (_records) Save([action = std::forward<F>(undo)](TModel&) { action(); });
  }

  // Writes `value` into the field of the record `owner` holds, keeping the old value: undoing
  // writes it back while the record lives (a record a full update has dropped is the server's
  // state already). Without recording, only writes.
  template <class V>
  requires(std::is_same_v<V, int32_t> || std::is_same_v<V, double> ||
           std::is_same_v<V, bool>) void Set(std::weak_ptr<void> owner, V& field, V value) {
    if (_records) _entries.emplace_back(FieldStep{std::move(owner), &field, {field}});
    field = value;
  }
  // Undoing calls `raise` with the event and its argument (held until then) at this place.
  void SaveRaise(Raise raise, std::shared_ptr<const void> event,
                 std::shared_ptr<const void> argument = nullptr) {
    if (_records) _entries.emplace_back(RaiseStep{raise, std::move(event), std::move(argument)});
  }

  // What was recorded, as one state (none when nothing was); the sink holds none afterwards.
  UndoStatePtr<TModel> Take() {
    if (_entries.empty()) return nullptr;
    if (_entries.size() == 1 && std::holds_alternative<UndoStatePtr<TModel>>(_entries.front())) {
      UndoStatePtr<TModel> state = std::get<UndoStatePtr<TModel>>(std::move(_entries.front()));
      _entries.clear();
      return state;
    }
    return std::make_shared<const Steps>(std::exchange(_entries, {}));
  }
  // Takes back what was recorded so far, the latest first, and forgets it.
  void Undo(TModel& model) {
    const std::vector<Entry> entries = std::exchange(_entries, {});
    UndoEntries(entries, model);
  }

 private:
  struct FieldStep {
    std::weak_ptr<void> owner;
    void* field = nullptr;  // of the type `old` holds
    std::variant<int32_t, double, bool> old;
  };
  struct RaiseStep {
    Raise raise = nullptr;
    std::shared_ptr<const void> event;
    std::shared_ptr<const void> argument;
  };
  using Entry =
      std::variant<UndoStatePtr<TModel>, std::function<void(TModel&)>, FieldStep, RaiseStep>;

  static void UndoEntries(const std::vector<Entry>& entries, TModel& model) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      switch (entry->index()) {
        case 0:
          std::get<0>(*entry)->Undo(model);
          break;
        case 1:
          std::get<1> (*entry)(model);
          break;
        case 2: {
          const FieldStep& step = std::get<2>(*entry);
          if (const std::shared_ptr<void> held = step.owner.lock()) {
            std::visit([&](auto old) { *static_cast<decltype(old)*>(step.field) = old; }, step.old);
          }
          break;
        }
        default: {
          const RaiseStep& step = std::get<3>(*entry);
          step.raise(step.event, step.argument);
          break;
        }
      }
    }
  }

  // The joined state of a sink's entries.
  class Steps final : public IUndoState<TModel> {
   public:
    explicit Steps(std::vector<Entry> entries) : _entries(std::move(entries)) {}
    void Undo(TModel& model) const override { UndoEntries(_entries, model); }

   private:
    const std::vector<Entry> _entries;
  };

  std::vector<Entry> _entries;  // in saving order
  bool _records = true;
};

}  // namespace game
