#include "game/models/gameplay/modules/skills/skill_type.h"

#include <algorithm>
#include <vector>

#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SkillType);

namespace game {
namespace {

using SkillLink = std::optional<SkillTypeId> SkillType::*;

struct SkillChainWalk {
  bool found = false;  // a link named the id looked for
  int32_t steps = 0;   // rows reached
};

// Follows `link` from `start`, asking about each link before its row is looked up. Ends at an
// unset link, at a link to a missing row and at a link back to a row already passed (both
// reported to the section).
SkillChainWalk WalkSkillChain(const IStaticDataService& service, const SkillType& start,
                              SkillLink link, std::optional<SkillTypeId> lookedFor) {
  SkillChainWalk walked;
  const std::shared_ptr<const StaticData> data = service.Data();
  const StaticSkillsData* section = data && data->Skills ? &*data->Skills : nullptr;
  std::vector<SkillTypeId> passed{start.Id};
  std::shared_ptr<const SkillType> held;  // the current row, when not `start`
  const SkillType* row = &start;
  while (const std::optional<SkillTypeId>& next = row->*link) {
    if (lookedFor && *next == *lookedFor) {
      walked.found = true;
      return walked;
    }
    if (std::find(passed.begin(), passed.end(), *next) != passed.end()) {
      if (section) section->ReportBrokenChain(start.Id, *next, /*missing=*/false);
      return walked;
    }
    held = section ? section->One(*next) : nullptr;
    if (!held) {
      if (section) section->ReportBrokenChain(start.Id, *next, /*missing=*/true);
      return walked;
    }
    passed.push_back(*next);
    row = held.get();
    ++walked.steps;
  }
  return walked;
}

std::shared_ptr<const SkillType> SkillRowOf(const IStaticDataService& service,
                                            const std::optional<SkillTypeId>& id) {
  if (!id) return nullptr;
  const std::shared_ptr<const StaticData> data = service.Data();
  return data && data->Skills ? data->Skills->One(*id) : nullptr;
}

}  // namespace

std::shared_ptr<const SkillType> SkillType::NextLevel(const IStaticDataService& service) const {
  return SkillRowOf(service, NextId);
}

std::shared_ptr<const SkillType> SkillType::PreviousLevel(const IStaticDataService& service) const {
  return SkillRowOf(service, PreviousId);
}

int32_t SkillType::Level(const IStaticDataService& service) const {
  return 1 + WalkSkillChain(service, *this, &SkillType::PreviousId, std::nullopt).steps;
}

bool SkillType::IsLevelOf(SkillTypeId id, const IStaticDataService& service) const {
  return id == Id || WalkSkillChain(service, *this, &SkillType::PreviousId, id).found ||
         WalkSkillChain(service, *this, &SkillType::NextId, id).found;
}

std::shared_ptr<Skill> SkillType::AsNewSkill() const {
  auto skill = std::make_shared<Skill>();
  skill->TypeId = Id;
  return skill;
}

}  // namespace game
