/*
 * Prices the repair of all the item's missing durability in crystals and takes them from the
 * account. PlanCost stores the power and the price during validation, and TakeCost subtracts that
 * stored price, so the amount taken is the one the account was checked for. The undo of the
 * payment joins the base command's _undo chain and is taken back along with the item's move.
 */
#include "game/models/gameplay/modules/skills/commands/repair_item_with_resources_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

RepairItemWithResourcesCmd::RepairItemWithResourcesCmd()
    : RepairItemCmd("Skills.RepairItemWithResources", /*withToolbox=*/false) {}

void RepairItemWithResourcesCmd::PlanCost(const IGameplayModelReadonly& model,
                                          const InventoryItem& item,
                                          const InventoryItem* /*toolbox*/,
                                          const RepairSkillInfo& info) {
  // The price divides by 1 adjusted by the repair effect.
  const IEffectsWrapperReadonly* effects = model.User().Effects();
  // Without effects the divisor stays 1 and needs no check. An effect that turns 1 into 0 would
  // leave the price without a finite value, so the repair is refused before Price runs.
  if (effects && IsNoDivisor(Affected(effects->One(&Effect::Repair), 1))) RefuseRepair(item);
  _power = info.Power(item, *_static);
  _price = info.Price(model, _power, *_static);
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  // Checks the balance only; the crystals leave the account in TakeCost.
  account->EnsureHasEnough(_price);
}

void RepairItemWithResourcesCmd::TakeCost(IGameplayModel& model,
                                          InventoryStorageWrapper& /*workshop*/) {
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  UndoState::SaveTo(account->Subtract(_price), _undo);
}

}  // namespace game
