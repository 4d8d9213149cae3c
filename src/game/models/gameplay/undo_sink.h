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
// A recording sink keeps its states in blocks rather than joining each to the last, so that a long
// edit allocates once per block of states instead of once per state; Take answers the one state
// saved as it is, and two or more as one state over the blocks.
//
// An edit that is all or nothing takes back its own steps when one fails whatever the sink: it
// records what it needs for that itself, into a rollback sink when its caller's sink is empty
// (the steps' actions kept as they are, without undo states or their joins). Same threads as the
// states: the model's edit guard.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

namespace detail {

// The states of a recording sink in saving order, the newest block first. A block holds up to
// kStates states (fewer in the first one, as most edits save a few), so that none asks the
// allocator for a kilobyte or more: a request that large makes it merge every small block freed
// before, which a long edit would pay for again and again.
template <class TModel>
struct UndoSinkBlock final {
  static constexpr std::size_t kFirstStates = 4;
  static constexpr std::size_t kStates = 60;

  explicit UndoSinkBlock(std::unique_ptr<UndoSinkBlock> before) : previous(std::move(before)) {
    states.reserve(previous ? kStates : kFirstStates);
  }
  UndoSinkBlock(const UndoSinkBlock&) = delete;
  UndoSinkBlock& operator=(const UndoSinkBlock&) = delete;
  // Lets go of the older blocks one by one, not by a recursion as deep as the chain.
  ~UndoSinkBlock() {
    std::unique_ptr<UndoSinkBlock> older = std::move(previous);
    while (older) older = std::move(older->previous);
  }

  bool Full() const noexcept { return states.size() == states.capacity(); }

  std::vector<UndoStatePtr<TModel>> states;
  std::unique_ptr<UndoSinkBlock> previous;
};

// The states of a sink's blocks, undone the latest first. A failure propagates; the states saved
// before the failing one stay as they are.
template <class TModel>
class UndoSinkStates final : public IUndoState<TModel> {
 public:
  explicit UndoSinkStates(std::unique_ptr<UndoSinkBlock<TModel>> newest)
      : _newest(std::move(newest)) {}

  void Undo(TModel& model) const override {
    for (const UndoSinkBlock<TModel>* block = _newest.get(); block; block = block->previous.get()) {
      for (auto state = block->states.rbegin(); state != block->states.rend(); ++state) {
        (*state)->Undo(model);
      }
    }
  }

 private:
  const std::unique_ptr<UndoSinkBlock<TModel>> _newest;
};

}  // namespace detail

template <class TModel>
class UndoSink final {
 public:
  // A sink that records, holding none yet.
  UndoSink() = default;
  // A copy holds the same states as the sink so far; each then saves on its own.
  UndoSink(const UndoSink& other)
      : _newest(Copy(other._newest.get())),
        _saved(other._saved),
        _actions(other._actions),
        _records(other._records),
        _plain(other._plain) {}
  // A sink moved from holds no states (it records as before).
  UndoSink(UndoSink&& other) noexcept
      : _newest(std::move(other._newest)),
        _saved(std::exchange(other._saved, 0)),
        _actions(std::exchange(other._actions, {})),
        _records(other._records),
        _plain(other._plain) {}
  UndoSink& operator=(const UndoSink& other) {
    if (this != &other) *this = UndoSink(other);
    return *this;
  }
  UndoSink& operator=(UndoSink&& other) noexcept {
    _newest = std::move(other._newest);
    _saved = std::exchange(other._saved, 0);
    _actions = std::exchange(other._actions, {});
    _records = other._records;
    _plain = other._plain;
    return *this;
  }
  ~UndoSink() = default;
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
    if (_records && state) Save(UndoStatePtr<TModel>(state));
  }
  // The same, taking the caller's reference rather than sharing it.
  void Save(UndoStatePtr<TModel>&& state) {
    if (!_records || !state) return;
    if (_plain) {
      _actions.emplace_back([held = std::move(state)](TModel& model) { held->Undo(model); });
      return;
    }
    Keep(std::move(state));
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
      Keep(UndoState::Create<TModel>(std::move(action)));
    }
    const std::size_t saved = std::exchange(_saved, 0);
    std::unique_ptr<detail::UndoSinkBlock<TModel>> newest = std::move(_newest);
    if (saved == 0) return nullptr;
    if (saved == 1) return std::move(newest->states.front());
    return std::make_shared<const detail::UndoSinkStates<TModel>>(std::move(newest));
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
  // A copy of the chain from `newest` back.
  static std::unique_ptr<detail::UndoSinkBlock<TModel>> Copy(
      const detail::UndoSinkBlock<TModel>* newest) {
    std::vector<const detail::UndoSinkBlock<TModel>*> blocks;
    for (; newest; newest = newest->previous.get()) blocks.push_back(newest);
    std::unique_ptr<detail::UndoSinkBlock<TModel>> copy;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
      copy = std::make_unique<detail::UndoSinkBlock<TModel>>(std::move(copy));
      copy->states = (*block)->states;
    }
    return copy;
  }

  // Adds the state after the ones kept before.
  void Keep(UndoStatePtr<TModel> state) {
    if (!_newest || _newest->Full()) {
      _newest = std::make_unique<detail::UndoSinkBlock<TModel>>(std::move(_newest));
    }
    _newest->states.push_back(std::move(state));
    ++_saved;
  }

  std::unique_ptr<detail::UndoSinkBlock<TModel>> _newest;  // a recording sink's states
  std::size_t _saved = 0;
  std::vector<std::function<void(TModel&)>> _actions;  // a rollback sink's, in saving order
  bool _records = true;
  bool _plain = false;
};

}  // namespace game
