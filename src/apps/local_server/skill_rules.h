#pragma once

// The player's skills as the local server keeps them (the section "sk"), the served skill
// tables (the static section "sk") and the repair rules over them: a paid repair or one with the
// workshop's toolbox restores a worn item's durability, and the repairing skill gains
// experience, level by level.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct PlayerState;
struct CommandAnswer;

struct RepairRow {
  int32_t ItemCategory = 0;
  double Multiplier = 0;
  base::Dictionary<int32_t, double> Bonuses;  // the toolbox bonus by item level, from 0
  JSON_RECORD(RepairRow, JF(ItemCategory, "c"), JF(Multiplier, "m"), JF(Bonuses, "b"));
};

// One level of a skill chain.
struct SkillTypeRow {
  int32_t Id = 0;
  std::optional<int32_t> NextId;
  std::optional<int32_t> PreviousId;
  double Experience = 0;  // what completes the level
  std::optional<RepairRow> RepairInfo;
  JSON_RECORD(SkillTypeRow, JF(Id, "i"), JF(NextId, "n"), JF(PreviousId, "p"), JF(Experience, "e"),
              JF(RepairInfo, "r"));
};

struct SkillSectionRows {
  std::vector<SkillTypeRow> All;
  double RepairExpMultiplier = 0;
  double RepairCrystalsMultiplier = 0;
  double MinRepairCrystalsPrice = 0;
  std::optional<int32_t> RequiredBuildingForRepair;

  const SkillTypeRow* Type(int32_t id) const;
  // 1 and the number of levels before `row` in its chain.
  int32_t LevelOf(const SkillTypeRow& row) const;
  JSON_RECORD(SkillSectionRows, JF(All, "s"), JF(RepairExpMultiplier, "m"),
              JF(RepairCrystalsMultiplier, "c"), JF(MinRepairCrystalsPrice, "p"),
              JF(RequiredBuildingForRepair, "r"));
};

struct Skill {
  int32_t Id = 0;
  int32_t TypeId = 0;
  double Experience = 0;  // gathered within the current level
  JSON_RECORD(Skill, JF(Id, "i"), JF(TypeId, "t"), JF(Experience, "e"));
};

struct SkillsSection {
  int32_t NextId = 1;
  std::vector<Skill> Skills;
  JSON_RECORD_DECL(SkillsSection, JF(NextId, "n"), JF(Skills, "s"));
};

// Gives the skill at `index` of the player's list `experience`: each completed level is replaced
// by a new skill of the next level (a new id, no experience), and what the last level cannot take
// goes to the hero.
void GainSkillExperience(PlayerState& state, size_t index, double experience);

bool IsSkillCommand(std::string_view serverMethod);
// Applies "Skills.RepairItemWithResources" or "Skills.RepairItemWithToolbox" to the item in the
// workshop's regular slot; a refusal is a RuleFault.
CommandAnswer ApplySkillCommand(PlayerState& state, std::string_view serverMethod);

// The skills of a new player: each repair chain at its first level with some experience.
SkillsSection NewSkills();

}  // namespace local_server
