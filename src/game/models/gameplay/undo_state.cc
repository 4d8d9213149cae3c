/*
 * Supplies the shared do-nothing undo states and the two factories that turn actions taking no
 * model into gameplay undo states.
 */
#include "game/models/gameplay/undo_state.h"

namespace game {

const UndoStatePtr<IGameplayModel>& UndoState::EmptyGameplay() {
  static const UndoStatePtr<IGameplayModel> empty = Gameplay([](IGameplayModel&) {});
  return empty;
}

const UndoStatePtr<ISharedModel>& UndoState::EmptyShared() {
  static const UndoStatePtr<ISharedModel> empty = Shared([](ISharedModel&) {});
  return empty;
}

UndoStatePtr<IGameplayModel> UndoState::Gameplay(std::function<void()> undo) {
  // Checked before wrapping: the lambda below is never an empty function, so the wrapped state's
  // own check would let an empty undo through.
  if (!undo) throw base::ArgumentNullException("undo");
  return Gameplay([undo = std::move(undo)](IGameplayModel&) { undo(); });
}

UndoStatePtr<IGameplayModel> UndoState::Gameplay(const std::function<void()>& begin,
                                                 std::function<void()> end) {
  // Built before begin runs, so an empty end throws while nothing has changed yet.
  auto state = Gameplay(std::move(end));
  begin();
  return state;
}

}  // namespace game
