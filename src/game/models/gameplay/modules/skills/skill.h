#pragma once

// One skill of the player: the row of its current level and the experience gathered within that
// level. A level-up replaces the record by one of the next level with a new id.

#include <cstdint>

#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "json/record.h"

namespace game {

struct Skill final {
  int32_t Id = 0;
  SkillTypeId TypeId{};
  double Experience = 0;  // within the current level

  // Id, TypeId, Experience.
  int32_t CalcHash() const;

  JSON_RECORD(Skill, JF(Id, "i"), JF(TypeId, "t"), JF(Experience, "e"));
};

}  // namespace game
