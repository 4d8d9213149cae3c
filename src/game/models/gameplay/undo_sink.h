#pragma once

// Where an edit puts the states that reverse it. A recording sink joins them as UndoState::SaveTo
// does (undoing runs the latest first); an empty sink records nothing, for edits that nobody
// undoes state by state (the normalization's crafting turnovers and recycling runs), so they
// build no states at all.
//
//   UndoSink<IGameplayModel> sink;                 // records
//   crafting.FinishIteration(order, sink);
//   UndoStatePtr<IGameplayModel> undo = sink.Take();
//
//   auto none = UndoSink<IGameplayModel>::Empty();  // the same edit, recording nothing
//   crafting.FinishIteration(order, none);
//
// An edit that is all or nothing takes back its own steps when one fails whatever the sink: it
// records what it needs for that itself, into a rollback sink when its caller's sink is empty
// (the steps' actions kept as they are, without undo states or their joins). Same threads as the
// states: the model's edit guard.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

template <class TModel>
class UndoSink final {
 public:
  // A sink that records, holding none yet.
  UndoSink() = default;
  // A sink that records nothing.
  static UndoSink Empty() {
    UndoSink sink;
    sink._records = false;
    return sink;
  }
  // A sink that records the actions as they are, for Undo within the edit that fills it; Take
  // joins them into states only when asked.
  static UndoSink Rollback() {
    UndoSink sink;
    sink._plain = true;
    return sink;
  }

  bool Records() const noexcept { return _records; }
  // A new sink of another model that records when this one does.
  template <class TOther>
  UndoSink<TOther> Alike() const {
    return _records ? UndoSink<TOther>() : UndoSink<TOther>::Empty();
  }

  // Adds the state after the ones saved before (none adds nothing).
  void Save(const UndoStatePtr<TModel>& state) {
    if (!_records || !state) return;
    if (_plain) {
      _actions.emplace_back([state](TModel& model) { state->Undo(model); });
    } else {
      UndoState::SaveTo(state, _state);
    }
  }
  // Adds the state of an action on the model; the action is kept only when recording.
  template <class F>
  requires std::is_invocable_v<F&, TModel&>
  void Save(F&& undo) {
    if (!_records) return;
    if (_plain) {
      std::function<void(TModel&)> action(std::forward<F>(undo));
      // As a state refuses an empty action.
      if (!action) throw base::ArgumentNullException("undo");
      _actions.push_back(std::move(action));
    } else {
      Save(UndoState::Create<TModel>(std::function<void(TModel&)>(std::forward<F>(undo))));
    }
  }
  // The same for an action that ignores the model.
  template <class F>
  requires(std::is_invocable_v<F&> && !std::is_invocable_v<F&, TModel&>) void Save(F&& undo) {
    if (_records) Save([action = std::forward<F>(undo)](TModel&) { action(); });
  }

  // What was recorded (none when nothing was); the sink holds none afterwards.
  UndoStatePtr<TModel> Take() {
    for (auto& action : std::exchange(_actions, {})) {
      UndoState::SaveTo(UndoState::Create<TModel>(std::move(action)), _state);
    }
    return std::exchange(_state, nullptr);
  }
  // Takes back what was recorded so far, the latest first, and forgets it.
  void Undo(TModel& model) {
    if (_plain) {
      const std::vector<std::function<void(TModel&)>> actions = std::exchange(_actions, {});
      for (auto action = actions.rbegin(); action != actions.rend(); ++action) (*action)(model);
      return;
    }
    if (const UndoStatePtr<TModel> state = Take()) state->Undo(model);
  }

 private:
  UndoStatePtr<TModel> _state;
  std::vector<std::function<void(TModel&)>> _actions;  // a rollback sink's, in saving order
  bool _records = true;
  bool _plain = false;
};

}  // namespace game
