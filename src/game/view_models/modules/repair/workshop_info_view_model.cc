/*
 * Drives the workshop panel: its three cells, the skill lines, the price and durability forecast,
 * and the two ways to start a repair. Refresh binds the cells from the workshop type's slot
 * ranges, then derives availability and forecast from the same guarded model. UpdateRepairInfo
 * keeps the price that OnPaidRepairClick later checks against the account. Both repair commands
 * pass through StartRepair, whose handlers set the progress flag and mark the panel dirty, so that
 * the next refresh publishes it.
 */
#include "game/view_models/modules/repair/workshop_info_view_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/localized_text.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_resources_cmd.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_toolbox_cmd.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/item_durability_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"

namespace game {
namespace {

const IInventoryWrapperReadonly* WorkshopOwner(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

std::shared_ptr<const InventoryStorageWrapperReadonly> WorkshopOf(
    const IGameplayModelReadonly& model) {
  const auto* inventory = WorkshopOwner(model);
  return inventory ? inventory->Workshop() : nullptr;
}

// A display integer of a model double: truncated, kept within 32 bits; NaN shows 0.
int32_t TruncatedInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

// The order here is the order in which the skill lines are set; the static vector is built once,
// on the first call.
const std::vector<InventoryItemCategory>& WorkshopInfoViewModel::SkillCategories() {
  static const std::vector<InventoryItemCategory> categories{InventoryItemCategory::MWeapon,
                                                             InventoryItemCategory::NMWeapon,
                                                             InventoryItemCategory::Armor};
  return categories;
}

void WorkshopInfoViewModel::Set(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) {
  _inventoryBehaviour = inventoryBehaviour;
}

// Listens to skills as well as storage, because the repair skill enters the price and the forecast
// even when no item moves.
void WorkshopInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* inventory = WorkshopOwner(model)) subscriber.Enable(inventory->OnChanged());
  if (const auto* skills = model.User().Skills()) subscriber.Enable(skills->OnChanged);
  if (const auto workshop = WorkshopOf(model)) subscriber.Enable(workshop->OnChanged);
}

// Rebuilds the panel from the model. The skill lines are set before the workshop check, so they
// exist without a workshop and are ready when HighlightSkills walks them.
void WorkshopInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  core::CollectionSetterExtensions::Set(RepairSkills, SkillCategories());
  const IGameplayModelReadonly& model = *guard.Model();
  const auto workshop = WorkshopOf(model);
  if (!workshop) return;
  const auto behaviour = _inventoryBehaviour.lock();
  // Needs no null check: WorkshopOf returned a workshop, so the user and the inventory exist under
  // this guard.
  const int32_t containerId = WorkshopOwner(model)->Id();
  const auto weak = WeakFrom(this);
  for (const auto& range : workshop->Type().Slots) {
    // Each cell shows exactly one slot, addressed by range.Start. A range of two would leave its
    // second slot without a cell, so any other size is treated as broken static data and throws.
    if (range.Size() != 1) throw base::InvalidOperationException("Invalid range size for Workshop");
    auto location = std::make_shared<InventoryParams>();
    location->SetIndex(range.Start)
        .SetStorageId(workshop->Id())
        .SetContainerId(containerId)
        .SetSlotTypeId(static_cast<int32_t>(range.Type))
        .SetMovingBehaviour(behaviour);
    // The location can be kept by a cell or a drag, so its handler holds the panel weakly and does
    // not prolong its life.
    location->SetSetHighlitedSlots([weak](const std::shared_ptr<IInventoryItem>& item) {
      if (const auto self = weak.lock()) self->HighlightCorrectItem(item);
    });
    switch (range.Type) {
      case SlotTypeId::Regular:
        RepairItem->Set(guard, location);
        HighlightSkills(guard, *location);
        break;
      case SlotTypeId::Toolbox: {
        // The toolbox cell takes a different parameter type, so the same address is built again
        // instead of passing on the location above.
        auto toolbox = std::make_shared<ItemLocationParams>();
        toolbox->SetIndex(range.Start)
            .SetStorageId(workshop->Id())
            .SetContainerId(containerId)
            .SetSlotTypeId(static_cast<int32_t>(range.Type))
            .SetMovingBehaviour(behaviour);
        RepairSet->Set(guard, toolbox);
        break;
      }
      case SlotTypeId::Repair:
        ResultItem->Set(guard, location);
        break;
      default:
        break;
    }
  }
  // Runs after the loop, once the cells are bound; both calls read the workshop directly and not
  // through the cells.
  RefreshAvailability(model, *workshop);
  UpdateRepairInfo(model, *workshop);
}

// Marks the line whose category matches the item in the given slot. An empty slot, an unknown type
// or a type without a category gives -1, which clears all the lines.
void WorkshopInfoViewModel::HighlightSkills(core::GuardRef<IGameplayModelReadonly> guard,
                                            const IItemLocation& location) {
  const auto storage = location.Storage(*guard.Model());
  const auto item = storage ? storage->Items().OneAt(location.Index()) : nullptr;
  const auto type = item ? item->Type(*_static) : nullptr;
  const int32_t category = type && type->Category ? static_cast<int32_t>(*type->Category) : -1;
  for (const auto& line : RepairSkills) line->SetHighlighted(category);
}

// Derives the flags from which slots are free. With an item but no toolbox, for example, paid
// repair is available and toolbox repair is not; an occupied Repair slot means a finished item is
// waiting. The building requirement is published separately in FitRequirement and does not change
// these flags.
void WorkshopInfoViewModel::RefreshAvailability(const IGameplayModelReadonly& model,
                                                const InventoryStorageWrapperReadonly& workshop) {
  RefreshRequirements(model);
  const auto& slots = workshop.Slots();
  const bool itemSlotFree = slots.FreeExists(SlotTypeId::Regular);
  const bool toolboxSlotFree = slots.FreeExists(SlotTypeId::Toolbox);
  const bool resultSlotFree = slots.FreeExists(SlotTypeId::Repair);
  IsRepairForMoneyAvailable.Set(!itemSlotFree);
  IsRepairForToolboxAvailable.Set(!itemSlotFree && !toolboxSlotFree);
  HasFinishedRepair.Set(!resultSlotFree);
  // Publishes the private flag; the command handlers only change that flag and mark the panel
  // dirty, so the property follows on refresh.
  IsRepairInProgress.Set(_isRepairInProgress);
  const auto item = workshop.Items().OneAt(SlotTypeId::Regular);
  const auto type = item ? item->Type(*_static) : nullptr;
  IsFullyRepaired.Set(item && item->EquipmentInfo && type && type->EquipmentInfo &&
                      item->EquipmentInfo->Durability == type->EquipmentInfo->MaxDurability);
}

// Checks that the player's sector holds the building that repair needs, at any level. If the
// static data names no building, the requirement counts as met; if it names one but there is no
// sector, it counts as missing.
void WorkshopInfoViewModel::RefreshRequirements(const IGameplayModelReadonly& model) {
  const auto statics = _static->Data();
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* sector = scenes ? scenes->Sector() : nullptr;
  SceneObjectTypeId required{};
  bool missing = false;
  if (statics && statics->Skills && statics->Skills->RequiredBuildingForRepair) {
    required = *statics->Skills->RequiredBuildingForRepair;
    missing = !(sector && sector->ContainsAnyLevelOf(required));
  }
  FitRequirement.Set(!missing);
  if (!missing) {
    RequirementDescription.Set(std::string());
    return;
  }
  // Statics can be dereferenced unchecked because missing becomes true only inside the branch that
  // tested it.
  const auto building = statics->UserScene ? statics->UserScene->Object(required) : nullptr;
  const auto name = building && building->DescriptionInfo
                        ? LocalizedText::ToText(building->DescriptionInfo->Name)
                        : std::nullopt;
  // A building without a readable name still gives the message, with an empty string in the name's
  // place.
  RequirementDescription.Set(_localization->LocalizeFormat(
      BuildingRequiredKey, name ? _localization->Localize(*name) : std::string()));
}

// Works out the repair price from the item and the skill, and with a toolbox in place also the
// durability the repair would reach. It follows the chain from item category to player skill to
// static row, and each missing link ends the update.
void WorkshopInfoViewModel::UpdateRepairInfo(const IGameplayModelReadonly& model,
                                             const InventoryStorageWrapperReadonly& workshop) {
  const auto item = workshop.Items().OneAt(SlotTypeId::Regular);
  const auto toolbox = workshop.Items().OneAt(SlotTypeId::Toolbox);
  if (!item || !item->EquipmentInfo) {
    RepairPrice.Set(0);
    SupposedDurability.Set(0);
    return;
  }
  const auto type = item->Type(*_static);
  if (!type || !type->Category) return;
  // User is read without HasUser because the workshop passed in was reached through that same
  // user.
  const auto* skills = model.User().Skills();
  const auto skill = skills ? skills->Repairing(*type->Category) : nullptr;
  const auto statics = _static->Data();
  const auto row =
      skill && statics && statics->Skills ? statics->Skills->One(skill->TypeId) : nullptr;
  if (!row || !row->RepairInfo) return;
  const RepairSkillInfo& info = *row->RepairInfo;
  // This power is computed without the toolbox and serves the price; the forecast below uses a
  // second one that takes the toolbox into account.
  const double power = info.Power(*item, *_static);
  // The full price is kept for the paid click, while the property shows only its crystals, rounded
  // to a whole number with halves going to the even one: 2.5 shows 2 and 3.5 shows 4.
  _repairPrice = info.Price(model, power, *_static);
  RepairPrice.Set(RoundToWhole(_repairPrice.Crystals, MidpointRounding::ToEven));
  // No toolbox means no forecast, but the price above is already set, since paid repair needs
  // none.
  if (!toolbox) {
    SupposedDurability.Set(0);
    return;
  }
  const double toolboxPower = info.Power(model, *item, toolbox.get(), *_static);
  const int32_t gained = info.Durability(*item, toolboxPower, *_static);
  const double current = item->EquipmentInfo->Durability.value_or(0);
  const double maximum = type->EquipmentInfo ? type->EquipmentInfo->MaxDurability.value_or(0) : 0;
  // Example: durability 30 with 25 gained gives 55; against a maximum of 80 that is 68.75 percent,
  // shown as 68.
  const double supposed = current + gained;
  DurabilityState.Set(static_cast<int32_t>(
      DurabilityFillingState(TruncatedInt(supposed), TruncatedInt(maximum)).Value()));
  SupposedDurability.Set(supposed);
  // A zero maximum gives the percentage of a zero ratio.
  const float percent =
      maximum == 0 ? 0.0F : static_cast<float>(supposed) / static_cast<float>(maximum) * 100.0F;
  // Truncation would turn a small but real share into 0, so values between 0.001 and 1 percent
  // show as 1. For example, 2 of 400 is 0.5 percent and shows 1.
  SupposedDurabilityPercent.Set(percent > 0.001F && percent < 1.0F ? 1 : TruncatedInt(percent));
}

// Lights the cell that accepts the dragged item: the item cell for a type with a repair category,
// the toolbox cell for a toolbox. A null item, or one no longer found at its location, leaves the
// slot list empty and the toolbox flag false, which clears both.
void WorkshopInfoViewModel::HighlightCorrectItem(const std::shared_ptr<IInventoryItem>& item) {
  auto held = _model->ReadOrUseCurrent();
  const core::GuardRef<IGameplayModelReadonly> guard = held;
  std::vector<SlotTypeId> slotTypes;
  bool toolboxHighlight = false;
  const auto location = item ? item->Location() : nullptr;
  if (location) {
    const auto storage = location->Storage(*guard.Model());
    const auto found = storage ? storage->Items().OneAt(location->Index()) : nullptr;
    const auto type = found ? found->Type(*_static) : nullptr;
    if (type && type->Category) {
      slotTypes.push_back(SlotTypeId::Regular);
    } else {
      toolboxHighlight = type && type->IsToolbox();
    }
  }
  RepairItem->SetHighlited(guard, slotTypes);
  RepairSet->SetHighlighted(toolboxHighlight);
}

// Runs either repair command with shared handlers. Two flags are involved: _repairCommandRunning
// blocks further clicks until the command finishes, while _isRepairInProgress is what the panel
// shows and stays set after a success until OnRepairComplete.
template <class TCmd>
void WorkshopInfoViewModel::StartRepair(const std::shared_ptr<TCmd>& cmd) {
  const auto weak = WeakFrom(this);
  // Set before Execute, like the handlers: if the command finished within Execute, setting it
  // afterwards would leave it true and block every later click.
  _repairCommandRunning = true;
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->_repairCommandRunning = false;
  });
  cmd->IfStarting([weak] {
    const auto self = weak.lock();
    if (!self) return;
    self->_isRepairInProgress = true;
    self->_sound->PostEvent(SoundEventId::ToolRepairStart, std::nullopt);
    self->MarkAsDirty();
  });
  // The starting handler also runs before a local refusal: a refused repair is not running.
  cmd->IfError([weak] {
    const auto self = weak.lock();
    if (!self) return;
    self->_isRepairInProgress = false;
    self->MarkAsDirty();
  });
  cmd->Execute();
}

void WorkshopInfoViewModel::OnFreeRepairClick() {
  if (_repairCommandRunning) return;
  StartRepair(std::make_shared<RepairItemWithToolboxCmd>());
}

// Compares the price from the last forecast with the account and either starts the repair or opens
// the minibank for that price. A missing account counts as not enough.
void WorkshopInfoViewModel::OnPaidRepairClick() {
  if (_repairCommandRunning) return;
  // Carries the answer out of the block, so that the popup or the command starts with the guard
  // released.
  bool enough = false;
  {
    auto guard = _model->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* account = model.HasUser() ? model.User().Account() : nullptr;
    enough = account && account->HasEnough(_repairPrice);
  }
  if (!enough) {
    // The purchase reasons name no repair; the minibank shows its default text for this one.
    std::make_shared<MinibankPopupNavigation>(_repairPrice,
                                              PurchaseReason::NotEnoughAllianceCreate())
        ->Open();
    return;
  }
  StartRepair(std::make_shared<RepairItemWithResourcesCmd>());
}

// Ends the progress state after a successful repair; the error handler in StartRepair does the
// same for a failed one.
void WorkshopInfoViewModel::OnRepairComplete() {
  _isRepairInProgress = false;
  MarkAsDirty();
}

}  // namespace game
