#pragma once

// The ids of the scene object types, in runs by kind: players and mobs from 1, corpses from 25001,
// buildings from 50001, treasures from 100001, decor from 150001, floors and walls from 200001,
// resources from 250001, traps from 300001, chests from 400001, portals from 500001, spawners from
// 510007, quest givers from 550001. Only the values the client names are listed; the module adds
// the rest of the names.

#include <cstdint>
#include <string>

namespace game {

enum class SceneObjectTypeId : int32_t {
  Player = 1,
  Bed = 150007,
};

// The value's name, or its number when it has none.
std::string ToString(SceneObjectTypeId id);

}  // namespace game
