#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"

#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"

namespace game {

void StartPlannedMoves(const PlannedMoves& moves, const std::shared_ptr<SceneObjectPlace>& place) {
  for (const auto& move : moves) {
    move->SetPlayerPlace(place);
    move->Execute();
  }
}

}  // namespace game
