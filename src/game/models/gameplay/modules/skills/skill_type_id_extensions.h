#pragma once

// Lookups of skill type ids through the current static data's skills section.

#include <memory>

#include "game/models/gameplay/ids/skills/skill_type_id.h"

namespace game {

class IStaticDataService;
struct SkillType;

// The row of the id, or null (also without a skills section).
std::shared_ptr<const SkillType> AsType(SkillTypeId id, const IStaticDataService& service);
// AsType, or LogicException of code 0 "Skill type '{0}' was not found.".
std::shared_ptr<const SkillType> RequiredType(SkillTypeId id, const IStaticDataService& service);

}  // namespace game
