/*
 * Repairs the item lying in the player's workshop and lets skills grow from it. PlanRepair makes
 * the checks and computes every amount, and Repair then applies the plan: it pays with toolbox
 * power or crystals, moves the item to a repair slot, raises its durability and passes experience
 * to GainSkillExperience. The static rows supply the formulas' factors and the chains of levels,
 * while PlayerState holds the storage, skills, effects and account that change. A RepairPlan
 * points into the player's own workshop, so it is meaningful only for the state it was made from.
 */
#include "apps/local_server/skill_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "json/record_define.h"

namespace local_server {

namespace {

constexpr int32_t kSkillsUnknownCode = 0;

std::string CategoryName(int32_t category) {
  switch (category) {
    case 1:
      return "Armor";
    case 2:
      return "NMWeapon";
    case 3:
      return "MWeapon";
    default:
      return std::to_string(category);
  }
}

std::string SlotTypeNameOfRepair(int32_t slotType) {
  return slotType == slot_types::kRegular ? "Regular" : "Toolbox";
}

// The item in the first occupied slot of `slotType`; refused when there is none.
Item& RequiredItemAt(ItemStorage& storage, const StorageTypeRow& type, int32_t slotType) {
  for (const ItemSlot& slot : storage.Slots) {
    // A slot's type follows from its index through the storage type; the slot itself only tells
    // which item it holds.
    if (type.SlotTypeAt(slot.Index) == slotType) return *storage.At(slot.Index);
  }
  throw RuleFault(kSkillsUnknownCode,
                  "Item at slot of type '" + SlotTypeNameOfRepair(slotType) + "' was not found.");
}

// Returns the player's own storage, not a copy, so changes made through it are kept.
ItemStorage& RequiredWorkshop(PlayerState& state) {
  for (auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId == storage_types::kWorkshop) return storage;
  }
  throw RuleFault(kSkillsUnknownCode, "Storage of type 'Workshop' was not found.");
}

// Tells whether a value is unfit to divide by: nearly 0, infinite or not a number. NaN fails the
// first comparison, so the second test is what catches it.
bool IsNoDivisor(double value) { return std::abs(value) < 1e-9 || !std::isfinite(value); }

// What a repair of `item` by the level `repair` comes to.
struct RepairPlan {
  ItemStorage* workshop = nullptr;
  Item* item = nullptr;
  // Null for a repair paid with crystals.
  Item* toolbox = nullptr;
  int32_t category = 0;
  int32_t index = 0;
  // The repair's size in battle value times durability times the skill's multiplier, not in
  // durability points.
  double power = 0;
  int32_t durability = 0;
  // Set only with a toolbox: the power it loses. `price` is its counterpart for crystals.
  int32_t toolboxDelta = 0;
  PriceRow price;
};

// The battle value a repair scales with: the armour of an armour piece, else a weapon's attack.
double ParameterOf(const ItemTypeRow& type) {
  if (!type.Equipment || !type.Equipment->BattleParameters) {
    throw RuleFault(kSkillsUnknownCode,
                    "'" + std::to_string(type.Id) + "' doesn't have parameters.");
  }
  if (type.Equipment->IsArmor()) return type.Equipment->BattleParameters->Armor;
  if (type.Equipment->Weapon) return type.Equipment->BattleParameters->Attack;
  throw RuleFault(kSkillsUnknownCode,
                  "Parameters of '" + std::to_string(type.Id) + "' couldn't be processed.");
}

// The level of an item type, from 0, counted by its previous levels.
int32_t ItemLevelOf(const ItemTypeRow& type) {
  int32_t level = 0;
  const ItemTypeRow* row = &type;
  // The first type of a chain is level 0 and the third is level 2. The limit of 1000 ends the walk
  // should the rows form a loop.
  while (row && row->PreviousId && level < 1000) {
    row = Rows().Inventory.Item(*row->PreviousId);
    ++level;
  }
  return level;
}

double BonusOf(const RepairRow& repair, const ItemTypeRow& type) {
  const int32_t level = ItemLevelOf(type);
  auto bonus = repair.Bonuses.find(level);
  if (bonus == repair.Bonuses.end()) {
    throw RuleFault(kSkillsUnknownCode,
                    "Bonus for level '" + std::to_string(level) + "' was not found.");
  }
  return bonus->second;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t RoundedAway(double value) { return static_cast<int32_t>(std::round(value)); }

RepairPlan PlanRepair(PlayerState& state, bool withToolbox) {
  const SkillSectionRows& rows = Rows().Skills;
  if (rows.RequiredBuildingForRepair) {
    const int32_t building = *rows.RequiredBuildingForRepair;
    // The building or any of its higher levels.
    std::vector<int32_t> levels{building};
    // Follows the upgrades upwards from the required building, so an upgraded one still counts.
    // The limit of 100 ends the walk if the chain loops.
    for (const ObjectTypeRow* row = Rows().Object(building);
         row && row->NextTypeId && levels.size() < 100; row = Rows().Object(*row->NextTypeId)) {
      levels.push_back(*row->NextTypeId);
    }
    bool built = false;
    for (const auto& [id, object] : state.Scenes.Sector.Objects) {
      built = built || std::find(levels.begin(), levels.end(), object.TypeId) != levels.end();
    }
    if (!built) {
      throw RuleFault(kSkillsUnknownCode,
                      "Cannot repair: '" + std::to_string(building) + "' must be built on sector.");
    }
  }
  RepairPlan plan;
  plan.workshop = &RequiredWorkshop(state);
  const StorageTypeRow* workshopType = Rows().Inventory.Storage(plan.workshop->TypeId);
  if (!workshopType) throw RuleFault(kSkillsUnknownCode, "Storage type 'Workshop' was not found.");
  // The toolbox is looked up first, so when both it and the item are missing the refusal names the
  // toolbox.
  if (withToolbox)
    plan.toolbox = &RequiredItemAt(*plan.workshop, *workshopType, slot_types::kToolbox);
  plan.item = &RequiredItemAt(*plan.workshop, *workshopType, slot_types::kRegular);
  const ItemTypeRow* type = Rows().Inventory.Item(plan.item->TypeId);
  const std::string typeId = std::to_string(plan.item->TypeId);
  if (!type) throw RuleFault(kSkillsUnknownCode, "Item type '" + typeId + "' was not found.");
  if (!type->Category) {
    throw RuleFault(kSkillsUnknownCode,
                    withToolbox ? "'" + typeId + "' does not have a category."
                                : "Cannot repair: '" + typeId + "' does not have a category.");
  }
  plan.category = *type->Category;
  const RepairRow* repair = nullptr;
  // The first skill in the list that repairs this category supplies the multiplier and bonuses.
  // `repair` points into the static rows, not into the player's skill.
  for (const Skill& skill : state.Skills.Skills) {
    const SkillTypeRow* level = rows.Type(skill.TypeId);
    if (level && level->RepairInfo && level->RepairInfo->ItemCategory == plan.category) {
      repair = &*level->RepairInfo;
      break;
    }
  }
  if (!repair) {
    throw RuleFault(kSkillsUnknownCode,
                    "Skill to repair '" + CategoryName(plan.category) + "' was not found.");
  }
  // The repaired item moves to this slot, so a repair needs a free one before anything is paid.
  const std::optional<int32_t> index =
      FreeIndex(*plan.workshop, *workshopType, slot_types::kRepair);
  if (!index) throw RuleFault(kSkillsUnknownCode, "Cannot repair: 'Repair' slot is occupied.");
  plan.index = *index;

  const double parameter = ParameterOf(*type);
  if (IsNoDivisor(parameter) || IsNoDivisor(repair->Multiplier)) {
    // Nothing to scale the durability by: the repair cannot be computed.
    throw RuleFault(kSkillsUnknownCode, "Parameters of '" + typeId + "' couldn't be processed.");
  }
  // ParameterOf has already refused types without Equipment, so it can be read directly here.
  const int32_t maxDurability = type->Equipment->MaxDurability.value_or(0);
  const int32_t durability =
      plan.item->Equipment ? plan.item->Equipment->Durability.value_or(0) : 0;
  // The power needed to restore all lost durability. With a multiplier of 0.5, a parameter of 20
  // and 60 of 100 durability left, it is 0.5 * (20 * 40) = 400.
  const double full =
      repair->Multiplier * (parameter * static_cast<double>(maxDurability - durability));
  plan.power = full;
  if (withToolbox) {
    // The served settings switch the toolbox fix on: the wear divides by the raised bonus.
    const double bonus = AffectedRepair(state.Effects, BonusOf(*repair, *type));
    const int32_t toolboxPower = plan.toolbox->Toolbox ? plan.toolbox->Toolbox->Power : 0;
    // The toolbox may cover only part of the need. With 400 needed, a bonus of 2 and a toolbox
    // power of 150, the repair gets 300 and takes all 150 from the toolbox.
    plan.power = std::min(full, bonus * toolboxPower);
    if (IsNoDivisor(bonus))
      throw RuleFault(kSkillsUnknownCode, "Bonus for level '0' was not found.");
    plan.toolboxDelta = RoundedAway(plan.power / bonus);
  } else {
    // The effects are applied to 1 to get their bare factor. Dividing by it makes a factor above 1
    // lower the price.
    const double raised = AffectedRepair(state.Effects, 1);
    if (IsNoDivisor(raised)) {
      throw RuleFault(kSkillsUnknownCode, "Parameters of '" + typeId + "' couldn't be processed.");
    }
    const double crystals = std::round(rows.RepairCrystalsMultiplier * plan.power / raised);
    // The minimum price is a floor: if the formula gives 4 and the minimum is 5, the repair costs
    // 5.
    plan.price = CrystalsOf(std::max(rows.MinRepairCrystalsPrice, crystals));
    // Checked while planning, so a lack of funds is refused before Repair changes anything.
    EnsureHasEnough(state.Account, plan.price);
  }
  // Undoes the scaling of `full`: a power of 400 gives 400 / 20 / 0.5 = 40 points, and the
  // toolbox's 300 gives 30.
  plan.durability = RoundedAway(plan.power / parameter / repair->Multiplier);
  return plan;
}

CommandAnswer Repair(PlayerState& state, bool withToolbox) {
  const RepairPlan plan = PlanRepair(state, withToolbox);
  ItemStorage& workshop = *plan.workshop;
  if (withToolbox) {
    ToolboxPart& toolbox = *plan.toolbox->Toolbox;
    toolbox.Power -= plan.toolboxDelta;
    // A used-up toolbox leaves the workshop. The loop must stop right after Take, which changes
    // the slots it runs over.
    if (toolbox.Power < 1) {
      for (const ItemSlot& slot : workshop.Slots) {
        if (slot.ItemId == plan.toolbox->Id) {
          workshop.Take(slot.Index);
          break;
        }
      }
    }
  } else {
    Charge(state.Account, plan.price);
  }
  // The id is noted first, because the item is then taken out of the storage that plan.item points
  // into. From there on `repaired` stands for it.
  const int32_t itemId = plan.item->Id;
  int32_t from = -1;
  for (const ItemSlot& slot : workshop.Slots) {
    if (slot.ItemId == itemId) from = slot.Index;
  }
  std::optional<Item> item = workshop.Take(from);
  Item& repaired = workshop.Add(plan.index, *std::move(item));
  if (repaired.Equipment && repaired.Equipment->Durability) {
    *repaired.Equipment->Durability += plan.durability;
  }

  // Each skill repairing the category learns from the repair's power.
  const SkillSectionRows& rows = Rows().Skills;
  // A copy, since GainSkillExperience erases and appends skills when one levels up, which would
  // upset a loop over the list itself.
  const std::vector<Skill> skills = state.Skills.Skills;
  for (const Skill& skill : skills) {
    const SkillTypeRow* level = rows.Type(skill.TypeId);
    if (!level || !level->RepairInfo || level->RepairInfo->ItemCategory != plan.category) continue;
    // Higher skill levels learn less from the same repair. With a multiplier of 0.1 and a power of
    // 400, level 1 gains 40 / 1.1, rounded to 36, and level 5 gains 40 / 1.5, rounded to 27.
    const double gained = std::round(rows.RepairExpMultiplier * plan.power /
                                     (static_cast<double>(rows.LevelOf(*level)) / 10.0 + 1.0));
    // Looked up by id because an earlier skill's level-up may have shifted the positions.
    for (size_t index = 0; index < state.Skills.Skills.size(); ++index) {
      if (state.Skills.Skills[index].Id == skill.Id) {
        GainSkillExperience(state, index, gained);
        break;
      }
    }
  }
  return {};
}

}  // namespace

const SkillTypeRow* SkillSectionRows::Type(int32_t id) const {
  for (const SkillTypeRow& row : All) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

int32_t SkillSectionRows::LevelOf(const SkillTypeRow& row) const {
  // Counts from 1, unlike ItemLevelOf, and a previous id without a row adds nothing. The bound by
  // the number of rows ends a looping chain.
  int32_t level = 1;
  const SkillTypeRow* current = &row;
  while (current->PreviousId && level <= static_cast<int32_t>(All.size())) {
    current = Type(*current->PreviousId);
    if (!current) break;
    ++level;
  }
  return level;
}

void GainSkillExperience(PlayerState& state, size_t index, double experience) {
  const SkillSectionRows& rows = Rows().Skills;
  std::vector<Skill>& skills = state.Skills.Skills;
  // Each round fills the current level and carries the rest on. A skill at 8 of 10 that gains 5
  // takes 2, levels up, and the remaining 3 go to the next level.
  while (experience > 0 && index < skills.size()) {
    const SkillTypeRow* level = rows.Type(skills[index].TypeId);
    if (!level) {
      throw RuleFault(kSkillsUnknownCode, "Skill of type '" + std::to_string(skills[index].TypeId) +
                                              "' was not found.");
    }
    // At the last level the skill itself no longer grows, and all that remains goes to the
    // player's experience.
    if (!level->NextId || !rows.Type(*level->NextId)) {
      GainPlayerExperience(state, experience);
      return;
    }
    const double taken = std::min(experience, level->Experience - skills[index].Experience);
    skills[index].Experience += taken;
    experience -= taken;
    if (skills[index].Experience >= level->Experience) {
      // The next level replaces the skill under a new id, at the end of the list.
      skills.erase(skills.begin() + static_cast<std::ptrdiff_t>(index));
      Skill next;
      next.Id = state.Skills.NextId++;
      next.TypeId = *level->NextId;
      skills.push_back(next);
      // Follows the skill to its new place, so the rest of the experience reaches it and not a
      // neighbour.
      index = skills.size() - 1;
    }
  }
}

bool IsSkillCommand(std::string_view serverMethod) {
  return serverMethod == "Skills.RepairItemWithResources" ||
         serverMethod == "Skills.RepairItemWithToolbox";
}

// Takes no request body: what is repaired follows from the workshop's slots alone.
CommandAnswer ApplySkillCommand(PlayerState& state, std::string_view serverMethod) {
  if (serverMethod == "Skills.RepairItemWithResources") return Repair(state, false);
  if (serverMethod == "Skills.RepairItemWithToolbox") return Repair(state, true);
  throw RuleFault(kSkillsUnknownCode, "Unknown method " + std::string(serverMethod));
}

SkillsSection NewSkills() {
  SkillsSection section;
  for (const auto& [typeId, experience] :
       {std::pair<int32_t, double>{1, 10}, std::pair<int32_t, double>{101, 5},
        std::pair<int32_t, double>{201, 0}}) {
    Skill skill;
    // Ids come from the section's own counter, leaving it past them for the level-ups that draw on
    // it later.
    skill.Id = section.NextId++;
    skill.TypeId = typeId;
    skill.Experience = experience;
    section.Skills.push_back(skill);
  }
  return section;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::SkillsSection);
