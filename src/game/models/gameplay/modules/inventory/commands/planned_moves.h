#pragma once

// The last step of the put and supply commands: the item moves they planned start in order, each
// with the player's place. Called while the planning guard is still held; each move is a
// preliminary action that takes the edit guard in its turn, and one that fails reports its own
// error while the following moves still run. `ran`, when given, runs once the last move has run
// or been cancelled (the moves run in order), or at once when none was planned.

#include <functional>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class MoveItemCmd;

using PlannedMoves = std::vector<std::shared_ptr<MoveItemCmd>>;

void StartPlannedMoves(const PlannedMoves& moves, const std::shared_ptr<SceneObjectPlace>& place,
                       std::function<void()> ran = nullptr);
// The moves `plan` makes, started as above; when the planning throws, `ran` runs at once and the
// error goes on.
void PlanAndStartMoves(const std::function<PlannedMoves()>& plan,
                       const std::shared_ptr<SceneObjectPlace>& place, std::function<void()> ran);

}  // namespace game
