/*
 * Runs the steps that both item repairs share. Validate checks the repair and plans it, PreEdit
 * applies the plan to the model, and Edit adds the skill experience. The plan lives in fields: the
 * derived class sets the power and its own cost in PlanCost, and Validate adds the durability, the
 * slot index and the category. PreEdit and Edit read these fields without working them out again,
 * so they need a Validate that has passed. The undo steps of PreEdit and of the derived TakeCost
 * gather in _undo, which serves both a failed PreEdit and a later Undo.
 */
#include "game/models/gameplay/modules/skills/commands/repair_item_cmd.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/skill_type_id_extensions.h"
#include "game/models/gameplay/modules/skills/skills_experience.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/protocol/error_codes.h"

namespace game {

RepairItemCmd::RepairItemCmd(const std::string& serverMethod, bool withToolbox)
    : _withToolbox(withToolbox) {
  SetServerMethod(serverMethod);
}

void RepairItemCmd::RefuseRepair(const InventoryItem& item) {
  throw core::LogicException("Cannot repair: '{0}' cannot be repaired.", item.TypeId);
}

void RepairItemCmd::Validate(const IGameplayModelReadonly& model) {
  const auto settings = _settings->Get<SkillsSettings>();
  // A missing settings record counts as disabled.
  if (!settings || !settings->Enabled) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_FunctionalityIsDisabled),
                               "Skills are disabled.");
  }
  const std::shared_ptr<const StaticData> data = _static->Data();
  if (!data || !data->Skills) throw core::LogicException("Static skills data was not found.");
  const ISpUserWrapperReadonly& user = model.User();
  // Without a required building in the static data the sector is not looked at. With one, any
  // level of it is enough, and a missing sector counts as not built.
  if (const std::optional<SceneObjectTypeId>& building = data->Skills->RequiredBuildingForRepair) {
    const ISpScenesWrapperReadonly* scenes = user.Scenes();
    const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
    if (!sector || !sector->ContainsAnyLevelOf(*building)) {
      throw core::LogicException("Cannot repair: '{0}' must be built on sector.", *building);
    }
  }

  const IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) throw base::InvalidOperationException("The player's model has no inventory.");
  const auto workshop = inventory->RequiredStorage(StorageTypeId::Workshop);
  std::shared_ptr<InventoryItem> toolbox;
  // Stays null for the repair without a toolbox, and PlanCost receives that null.
  if (_withToolbox) toolbox = workshop->Items().RequiredAt(SlotTypeId::Toolbox);
  const std::shared_ptr<InventoryItem> item = workshop->Items().RequiredAt(SlotTypeId::Regular);

  const std::shared_ptr<const InventoryItemType> type = RequiredType(item->TypeId, *_static);
  if (!type->Category) {
    if (_withToolbox) throw core::LogicException("'{0}' does not have a category.", item->TypeId);
    throw core::LogicException("Cannot repair: '{0}' does not have a category.", item->TypeId);
  }
  const ISpSkillsWrapperReadonly* skills = user.Skills();
  if (!skills) throw base::InvalidOperationException("The player's model has no skills.");
  const std::shared_ptr<Skill> skill = skills->Repairing(*type->Category);
  const RepairSkillInfo& info = *RequiredType(skill->TypeId, *_static)->RepairInfo;

  // Only finds the slot; the item moves there in PreEdit.
  const std::optional<int32_t> index = workshop->Slots().FreeIndex(SlotTypeId::Repair);
  if (!index) throw core::LogicException("Cannot repair: 'Repair' slot is occupied.");

  // Durability divides by both figures and runs below, so a zero or NaN in either has to be
  // refused first. An armor item whose Armor is 0 ends here, for example.
  if (IsNoDivisor(info.Multiplier) || IsNoDivisor(info.Parameter(*item, *_static))) {
    RefuseRepair(*item);
  }
  // Has to run before Durability, because it sets the _power that Durability converts into points.
  PlanCost(model, *item, toolbox.get(), info);
  _durability = info.Durability(*item, _power, *_static);
  _index = *index;
  _category = *type->Category;
}

void RepairItemCmd::PreEdit(IGameplayModel& model) {
  SpInventoryWrapper* inventory = model.User().Inventory();
  if (!inventory) throw base::InvalidOperationException("The player's model has no inventory.");
  const std::shared_ptr<InventoryStorageWrapper> workshop =
      inventory->RequiredStorage(StorageTypeId::Workshop);
  // Starts from an empty chain, so steps left from an earlier run are not undone a second time.
  _undo = UndoState::EmptyGameplay();
  // Nothing is sent: the steps made are taken back.
  UndoOnFailure rollback(_undo, model);
  // The rollback guard already exists here, so a throw in the cost or in a later step takes back
  // what _undo holds by then.
  TakeCost(model, *workshop);
  // This handle keeps the item alive between leaving the Regular slot and entering the Repair
  // slot.
  const std::shared_ptr<InventoryItem> item = workshop->Items().RequiredAt(SlotTypeId::Regular);
  UndoState::SaveTo(UndoState::AsGameplay(workshop->Remove(*item)), _undo);
  UndoState::SaveTo(UndoState::AsGameplay(workshop->Add(item, _index)), _undo);
  // An item without a durability value is only moved.
  if (item->EquipmentInfo && item->EquipmentInfo->Durability) {
    // The undo step holds the item weakly and a copy of the amount, so it neither prolongs the
    // item's life nor reads this command's fields later. It is saved before the raise, so a
    // failure to save leaves the durability untouched.
    const std::weak_ptr<InventoryItem> repaired = item;
    const int32_t durability = _durability;
    UndoState::SaveTo(UndoState::Gameplay([repaired, durability] {
                        const auto held = repaired.lock();
                        // Subtracts the amount added instead of writing back the old value, which
                        // keeps changes made in between. An item raised by 25 from 40 to 65 and
                        // then worn to 60 goes back to 35. The wrapping subtraction exactly
                        // reverses the wrapping addition, even past the int32_t range.
                        if (held && held->EquipmentInfo && held->EquipmentInfo->Durability) {
                          *held->EquipmentInfo->Durability =
                              WrappingSub(*held->EquipmentInfo->Durability, durability);
                        }
                      }),
                      _undo);
    *item->EquipmentInfo->Durability = WrappingAdd(*item->EquipmentInfo->Durability, _durability);
  }
}

void RepairItemCmd::Edit(IGameplayModel& model) {
  SpSkillsWrapper* skills = model.User().Skills();
  if (!skills) throw base::InvalidOperationException("The player's model has no skills.");
  // Copied into locals so that the callback captures plain values rather than this command.
  const InventoryItemCategory category = _category;
  const double power = _power;
  // The power passed on is the planned one; after a toolbox repair that is the capped power, not
  // the power of all the missing durability.
  skills->Gain(
      [category, power](const SkillsExperience& skill) { skill.Repaired(category, power); });
}

void RepairItemCmd::Undo(IGameplayModel& model) {
  // The chain is swapped for an empty one before it runs, so a second Undo does not reverse the
  // same steps again.
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
}

}  // namespace game
