#pragma once

// Every scene object type id, for the tools that step through them all.

#include <vector>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {

// Every value of the enumeration, in ascending order of the values.
std::vector<SceneObjectTypeId> AllSceneObjectTypeIds();

}  // namespace game
