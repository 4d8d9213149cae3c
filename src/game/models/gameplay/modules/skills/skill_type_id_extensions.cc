/*
 * Finds the static row of a skill level, with one form that returns null and one that throws.
 */
#include "game/models/gameplay/modules/skills/skill_type_id_extensions.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const SkillType> AsType(SkillTypeId id, const IStaticDataService& service) {
  // A local copy of the pointer keeps the section alive during the lookup; the returned row has
  // shared ownership of its own.
  const std::shared_ptr<const StaticData> data = service.Data();
  return data && data->Skills ? data->Skills->One(id) : nullptr;
}

std::shared_ptr<const SkillType> RequiredType(SkillTypeId id, const IStaticDataService& service) {
  std::shared_ptr<const SkillType> type = AsType(id, service);
  if (!type) throw core::LogicException("Skill type '{0}' was not found.", id);
  return type;
}

}  // namespace game
