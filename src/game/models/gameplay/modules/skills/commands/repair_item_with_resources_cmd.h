#pragma once

// "Skills.RepairItemWithResources": the paid repair. It restores the item's whole missing
// durability for crystals (the repair formulas' price, never below the section's minimum).

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_cmd.h"

namespace game {

class RepairItemWithResourcesCmd final : public RepairItemCmd {
 public:
  RepairItemWithResourcesCmd();

 protected:
  // The power of the whole missing durability and its price, which the account must hold
  // (5, the account's check).
  void PlanCost(const IGameplayModelReadonly& model, const InventoryItem& item,
                const InventoryItem* toolbox, const RepairSkillInfo& info) override;
  void TakeCost(IGameplayModel& model, InventoryStorageWrapper& workshop) override;

 private:
  Resources _price;
};

}  // namespace game
