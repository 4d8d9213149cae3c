#pragma once

// The steps both repairs share ("Skills.RepairItemWithResources", "Skills.RepairItemWithToolbox";
// no input or output: what is repaired is the workshop's content). The item in the workshop's
// Regular slot moves to a free Repair slot with the durability the power restores; the repair
// skill of the item's category gains the repair's experience once the server confirms. Each
// kind adds its own cost: crystals, or a toolbox's power.

#include <cstdint>
#include <string>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class InventoryStorageWrapper;
struct InventoryItem;
struct RepairSkillInfo;

class RepairItemCmd : public UserLogicCmd<> {
 protected:
  RepairItemCmd(const std::string& serverMethod, bool withToolbox);

  // In order: skills enabled (6 "Skills are disabled."), the sector's required building, the
  // workshop with its toolbox (toolbox repair) and its Regular item, the item type's category,
  // the category's repair skill, a free Repair slot ("Cannot repair: 'Repair' slot is
  // occupied."), then the kind's power and cost. A repair whose formulas would divide by zero
  // is refused with "Cannot repair: '{0}' cannot be repaired.".
  void Validate(const IGameplayModelReadonly& model) final;
  // The kind's cost, then the item into the Repair slot with its durability raised; all or
  // nothing.
  void PreEdit(IGameplayModel& model) final;
  // Every skill gains the experience of the repair.
  void Edit(IGameplayModel& model) final;
  void Undo(IGameplayModel& model) final;

  // Sets _power (and the kind's cost) for the item, checking the kind's own divisors and means.
  virtual void PlanCost(const IGameplayModelReadonly& model, const InventoryItem& item,
                        const InventoryItem* toolbox, const RepairSkillInfo& info) = 0;
  // Takes the cost from the model, saving its undo into _undo.
  virtual void TakeCost(IGameplayModel& model, InventoryStorageWrapper& workshop) = 0;

  // LogicException of code 0 "Cannot repair: '{0}' cannot be repaired." for the item's type.
  [[noreturn]] static void RefuseRepair(const InventoryItem& item);
  // Whether a divisor of the formulas is 0 (or not a number).
  static bool IsNoDivisor(double value) noexcept { return !(value > 0 || value < 0); }

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();

  double _power = 0;
  int32_t _durability = 0;
  int32_t _index = 0;  // the free Repair slot
  InventoryItemCategory _category{};
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();

 private:
  const bool _withToolbox;
};

}  // namespace game
