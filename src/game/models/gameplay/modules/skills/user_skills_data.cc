/*
 * Replaces the player's skills with the server's and hashes them.
 */
#include "game/models/gameplay/modules/skills/user_skills_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserSkillsData);

namespace game {

void UserSkillsData::Update(SpUserWrapper& /*user*/, UserSkillsData& other) {
  NextId = other.NextId;
  // Moves the list out of other, whose Skills must not be relied on afterwards.
  Skills = std::move(other.Skills);
}

int32_t UserSkillsData::CalcHash() const { return core::Hash::Of(NextId).With(Skills); }

}  // namespace game
