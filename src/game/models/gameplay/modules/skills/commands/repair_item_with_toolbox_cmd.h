#pragma once

// "Skills.RepairItemWithToolbox": the free repair. The workshop's toolbox pays with its power:
// the repair's power is capped by the toolbox's power times the level's bonus, the toolbox wears
// by that power over the bonus and disappears once below 1 power.

#include <cstdint>

#include "game/models/gameplay/modules/skills/commands/repair_item_cmd.h"

namespace game {

class RepairItemWithToolboxCmd final : public RepairItemCmd {
 public:
  RepairItemWithToolboxCmd();

 protected:
  // The capped power and the toolbox's wear (PowerDelta): round(power / bonus), the bonus
  // adjusted by the repair effect only when the settings' ToolboxDurabilityFixEnabled is set.
  void PlanCost(const IGameplayModelReadonly& model, const InventoryItem& item,
                const InventoryItem* toolbox, const RepairSkillInfo& info) override;
  void TakeCost(IGameplayModel& model, InventoryStorageWrapper& workshop) override;

 private:
  int32_t _delta = 0;
};

}  // namespace game
