#pragma once

// The player's listed events: the player's scenes, in the model's order, whose type is an event
// and which belong to no scene group or are the entrance of a group the model holds, so an event of
// several locations is listed once, by its entrance.

#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"

namespace game {

std::vector<const ISpSceneWrapperReadonly*> ListedMapEvents(const IGameplayModelReadonly& model);

}  // namespace game
