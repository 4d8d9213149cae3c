/*
 * Starts planned item moves in list order and leaves the completion callback with the last of
 * them, or runs it directly when there is nothing to wait for.
 */
#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"

#include <utility>

#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"

namespace game {

void StartPlannedMoves(const PlannedMoves& moves, const std::shared_ptr<SceneObjectPlace>& place,
                       std::function<void()> ran) {
  if (ran) {
    if (moves.empty()) {
      ran();
    } else {
      // Attached before the loop below, so the callback is in place even if the last move finishes
      // within its own Execute.
      moves.back()->IfFinished(std::move(ran));
    }
  }
  for (const auto& move : moves) {
    move->SetPlayerPlace(place);
    move->Execute();
  }
}

void PlanAndStartMoves(const std::function<PlannedMoves()>& plan,
                       const std::shared_ptr<SceneObjectPlace>& place, std::function<void()> ran) {
  PlannedMoves moves;
  try {
    moves = plan();
  } catch (...) {
    if (ran) ran();
    throw;
  }
  // Kept outside the try block: the handler above answers planning errors only.
  StartPlannedMoves(moves, place, std::move(ran));
}

}  // namespace game
