/*
 * Combines the id, type and experience of a skill into one hash.
 */
#include "game/models/gameplay/modules/skills/skill.h"

#include "core/models/guards/hash.h"

namespace game {

int32_t Skill::CalcHash() const { return core::Hash::Of(Id).With(TypeId).With(Experience); }

}  // namespace game
