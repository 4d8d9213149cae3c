#pragma once

// The player's data part of the skills (UserSkillsData, key "sk" of the player's data): the next
// skill id and the skills.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/skills/skill.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserSkillsData final {
  int32_t NextId = 1;
  std::vector<std::shared_ptr<Skill>> Skills;

  // Takes the server's next id and its whole list; no event is queued.
  void Update(SpUserWrapper& user, UserSkillsData& other);
  // NextId, then the skills in list order.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserSkillsData, JF(NextId, "n"), JF(Skills, "s"));
};

}  // namespace game
