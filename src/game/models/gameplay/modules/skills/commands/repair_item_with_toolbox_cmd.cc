/*
 * Pays for a repair with the power of the workshop's toolbox. The bonus is the exchange rate
 * between the two: repair power for one point of toolbox power. PlanCost fixes the repair's power
 * and the wear during validation, and TakeCost applies that wear to the model, with undo steps in
 * the base command's _undo chain.
 */
#include "game/models/gameplay/modules/skills/commands/repair_item_with_toolbox_cmd.h"

#include <cmath>
#include <memory>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

RepairItemWithToolboxCmd::RepairItemWithToolboxCmd()
    : RepairItemCmd("Skills.RepairItemWithToolbox", /*withToolbox=*/true) {}

void RepairItemWithToolboxCmd::PlanCost(const IGameplayModelReadonly& model,
                                        const InventoryItem& item, const InventoryItem* toolbox,
                                        const RepairSkillInfo& info) {
  // This bonus is the divisor of the wear. The cap inside info.Power applies the repair effect in
  // any case, while here the setting decides. With a level bonus of 2, an effect that makes it 4
  // and a toolbox power of 10, the cap is 40: the wear is 40 / 4 = 10 with the setting on and 40 /
  // 2 = 20 with it off.
  double bonus = info.Bonus(item, *_static);
  const auto settings = _settings->Get<SkillsSettings>();
  if (settings && settings->ToolboxDurabilityFixEnabled) {
    if (const IEffectsWrapperReadonly* effects = model.User().Effects()) {
      bonus = Affected(effects->One(&Effect::Repair), bonus);
    }
  }
  // A toolbox without its part has no power to pay with.
  if (IsNoDivisor(bonus) || !toolbox || !toolbox->ToolboxInfo) RefuseRepair(item);
  // The wear follows from the capped power, so the cap comes first. A power of 30 at a bonus of 4
  // gives 7.5, which rounds to a wear of 8.
  _power = info.Power(model, item, toolbox, *_static);
  // std::round: halves away from zero.
  _delta = TruncateToInt32(std::round(_power / bonus));
}

void RepairItemWithToolboxCmd::TakeCost(IGameplayModel& /*model*/,
                                        InventoryStorageWrapper& workshop) {
  const std::shared_ptr<InventoryItem> toolbox = workshop.Items().RequiredAt(SlotTypeId::Toolbox);
  if (!toolbox->ToolboxInfo) RefuseRepair(*toolbox);
  // The undo adds the wear back to whatever power the toolbox has by then, and does nothing if the
  // toolbox object is gone.
  const std::weak_ptr<InventoryItem> worn = toolbox;
  const int32_t delta = _delta;
  UndoState::SaveTo(UndoState::Gameplay([worn, delta] {
                      const auto held = worn.lock();
                      if (held && held->ToolboxInfo) {
                        held->ToolboxInfo->Power = WrappingAdd(held->ToolboxInfo->Power, delta);
                      }
                    }),
                    _undo);
  toolbox->ToolboxInfo->Power = WrappingSub(toolbox->ToolboxInfo->Power, _delta);
  // A toolbox with 9 power that wears by 8 stays with 1; one with 8 drops to 0 and is removed. A
  // wear above the power left also ends here. The removal saves its own undo step, apart from the
  // one for the wear.
  if (toolbox->ToolboxInfo->Power < 1) {
    UndoState::SaveTo(UndoState::AsGameplay(workshop.Remove(*toolbox)), _undo);
  }
}

}  // namespace game
