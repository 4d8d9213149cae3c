/*
 * Resolves the links between the level rows of a skill. Level and IsLevelOf walk the chain through
 * a shared helper, while NextLevel and PreviousLevel take a single step. Rows hold only ids, so
 * each call looks the neighbours up in the service's current static data.
 */
#include "game/models/gameplay/modules/skills/skill_type.h"

#include "game/models/gameplay/level_chain.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SkillType);

namespace game {
namespace {

using SkillLink = std::optional<SkillTypeId> SkillType::*;

// The skill chain from `start` along `link`; `found` when a link names `lookedFor`.
LevelChainWalk WalkSkillChain(const IStaticDataService& service, const SkillType& start,
                              SkillLink link, std::optional<SkillTypeId> lookedFor) {
  // Held for the whole walk, since section is a bare pointer into this data.
  const std::shared_ptr<const StaticData> data = service.Data();
  const StaticSkillsData* section = data && data->Skills ? &*data->Skills : nullptr;
  // Without lookedFor the predicate is false for every link, so the walk only counts steps.
  return WalkLevelChain(
      section, start, link,
      [](const StaticSkillsData& skills, SkillTypeId id) { return skills.One(id); },
      [&lookedFor](SkillTypeId next) { return lookedFor && next == *lookedFor; });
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
  // Counts backwards: a third level has two rows before it, so 1 + 2 = 3.
  return 1 + WalkSkillChain(service, *this, &SkillType::PreviousId, std::nullopt).steps;
}

bool SkillType::IsLevelOf(SkillTypeId id, const IStaticDataService& service) const {
  // The row's own id is tested first because the walks compare linked ids only; both directions
  // are needed as the row may sit mid-chain.
  return id == Id || WalkSkillChain(service, *this, &SkillType::PreviousId, id).found ||
         WalkSkillChain(service, *this, &SkillType::NextId, id).found;
}

std::shared_ptr<Skill> SkillType::AsNewSkill() const {
  // Id stays 0 here; SpSkillsWrapper::Add assigns the real one.
  auto skill = std::make_shared<Skill>();
  skill->TypeId = Id;
  return skill;
}

}  // namespace game
