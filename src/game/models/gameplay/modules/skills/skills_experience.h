#pragma once

// What an experience callback of SpSkillsWrapper::Gain gets for one skill: the model, the static
// data service and the skill.

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"

namespace game {

class IGameplayModel;
class IStaticDataService;
struct Skill;

class SkillsExperience final {
 public:
  SkillsExperience(IGameplayModel& model, const IStaticDataService& service,
                   std::shared_ptr<game::Skill> skill)
      : _model(model), _static(service), _skill(std::move(skill)) {}

  const std::shared_ptr<game::Skill>& Skill() const noexcept { return _skill; }

  // The experience of a repair of `power` for an item of the category: a skill whose level
  // repairs the category gains round(RepairExpMultiplier x power / (Level / 10 + 1)), halves
  // away from zero; others gain nothing.
  void Repaired(InventoryItemCategory category, double power) const;

 private:
  IGameplayModel& _model;
  const IStaticDataService& _static;
  std::shared_ptr<game::Skill> _skill;
};

}  // namespace game
