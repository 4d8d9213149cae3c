#pragma once

// The development levels by which the home sector is graded: a scene reaches a level of a
// development type when it holds, for every requirement of the level, at least Count objects of
// the listed types.

#include <cstdint>
#include <vector>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

enum class SceneDevelopmentTypeId : int32_t {
  Technology = 1,
  Protection = 2,
};

struct SceneDevelopmentRequirements final {
  std::vector<SceneObjectTypeId> Objects;
  int32_t Count = 0;

  JSON_RECORD(SceneDevelopmentRequirements, JF(Objects, "b"), JF(Count, "c"));
};

struct SceneDevelopmentInfo final {
  SceneDevelopmentTypeId TypeId{};
  int32_t Level = 0;
  std::vector<SceneDevelopmentRequirements> Requirements;

  JSON_RECORD_DECL(SceneDevelopmentInfo, JF(TypeId, "t"), JF(Level, "l"), JF(Requirements, "r"));
};

// The kinds of marked positions in a scene layout.
enum class ScenePositionKind : int32_t {
  None = 0,
  Player = 1,
  Exit = 2,
  GameStart = 3,
  FactionNpc = 4,
};

}  // namespace game
