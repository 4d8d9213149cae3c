#pragma once

// The steps the raid commands share: the player's raid part to read and to change.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"

namespace game {

// InvalidOperationException when the player's model has no raids part.
const SpRaidsWrapperReadonly& RaidsToRead(const IGameplayModelReadonly& model);
SpRaidsWrapper& RaidsToEdit(IGameplayModel& model);

}  // namespace game
