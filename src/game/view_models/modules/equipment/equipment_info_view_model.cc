/*
 * Fills the worn-equipment panel from the model. Set only stores the place and the screen; Refresh
 * later writes the battle values and hands the cells locations built by GetInventoryParam, which
 * carry both. Such a location also carries a hook back to HiglightCorrectItem, so an item reported
 * through one cell marks the fitting cells of the whole panel. Subscribe names the changes to
 * follow: those of the inventory and of the equipment storage.
 */
#include "game/view_models/modules/equipment/equipment_info_view_model.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/dragged_item_slots.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& EquipmentPanelLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("EquipmentInfoViewModel");
  return log;
}

// Halves go to the even digit: 0.125 becomes 0.12 and 0.375 becomes 0.38.
double TwoDecimals(double v) { return Rounded(v, 2, MidpointRounding::ToEven); }

// A display integer: the whole number by the even rule, kept within 32 bits; NaN shows 0.
int32_t DisplayInt(double v) {
  // Checked first because NaN fails both range comparisons below and would reach the cast, which
  // is undefined for it.
  if (std::isnan(v)) return 0;
  const double whole = RoundToWhole(v, MidpointRounding::ToEven);
  // The limits are compared as doubles before the cast, since casting a double outside the 32-bit
  // range is undefined. Within the range, 2.5 shows 2 and 3.5 shows 4.
  if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(whole);
}

}  // namespace

void EquipmentInfoViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                 const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour) {
  _playerPlace = std::move(playerPlace);
  _inventoryBehaviour = inventoryBehaviour;
}

std::shared_ptr<InventoryParams> EquipmentInfoViewModel::GetInventoryParam(int32_t containerId,
                                                                           int32_t storageId,
                                                                           int32_t index,
                                                                           int32_t slotTypeId) {
  auto location = std::make_shared<InventoryParams>();
  // The place and the behaviour are read now, so a location built before a later Set keeps the old
  // ones. The behaviour is null once its owner is gone. The hook captures the panel weakly: the
  // panel owns its cells, and a strong capture in a location held by a cell would form a cycle.
  location->SetContainerId(containerId)
      .SetStorageId(storageId)
      .SetIndex(index)
      .SetSlotTypeId(slotTypeId)
      .SetPlayerPlace(_playerPlace)
      .SetMovingBehaviour(_inventoryBehaviour.lock())
      .SetSetHighlitedSlots(
          [weak = std::weak_ptr<EquipmentInfoViewModel>(
               std::static_pointer_cast<EquipmentInfoViewModel>(shared_from_this()))](
              const std::shared_ptr<IInventoryItem>& item) {
            if (const auto panel = weak.lock()) panel->HiglightCorrectItem(item);
          });
  return location;
}

EquipmentInfoViewModel::Cell EquipmentInfoViewModel::CellOf(SlotTypeId slotType) const {
  // Gloves go to the cell Hands and Chest to Body; the other names match. Refresh skips the types
  // that give null here.
  switch (slotType) {
    case SlotTypeId::Gloves:
      return Hands;
    case SlotTypeId::Weapon:
      return Weapon;
    case SlotTypeId::Belt:
      return Belt;
    case SlotTypeId::Backpack:
      return Backpack;
    case SlotTypeId::Head:
      return Head;
    case SlotTypeId::Chest:
      return Body;
    case SlotTypeId::Legs:
      return Legs;
    case SlotTypeId::Feet:
      return Feet;
    default:
      return nullptr;
  }
}

void EquipmentInfoViewModel::HiglightCorrectItem(const std::shared_ptr<IInventoryItem>& item) {
  auto guard = _model->ReadOrUseCurrent();
  const auto slotTypes = SlotsOfDraggedItem(*guard.Model(), *_staticDataService, item).SlotTypes;
  // All eight cells are told, not just the fitting ones, so a cell lit for the previous item can
  // go dark in the same pass.
  for (const auto& cell : {Hands, Weapon, Belt, Backpack, Head, Body, Legs, Feet}) {
    cell->SetHighlited(guard, slotTypes);
  }
}

void EquipmentInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  if (!inventory) return;
  subscriber.Enable(inventory->OnChanged());
  if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
}

void EquipmentInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const auto& user = model.User();
  if (const auto* totals = user.Equipment()) {
    Attack.Set(TwoDecimals(totals->GetPlayer(&BattleTypeParameters::Attack)));
    Defense.Set(totals->GetPlayer(&BattleTypeParameters::Armor));
    AttackSpeed.Set(TwoDecimals(totals->GetPlayer(&BattleTypeParameters::AttackPeriodSec)));
    // Scaled by ten and shown whole: a speed of 3.14 becomes 31.4 and shows 31.
    MovementSpeed.Set(DisplayInt(totals->GetPlayer(&BattleTypeParameters::MovementSpeed,
                                                   &BattleTypeParameters::MovementSpeedBoost) *
                                 10));
  }
  const auto settings = _settings->Get<BattleSettings>();
  SeparateAttacksEnabled.Set(settings && settings->SeparateAttacksEnabled);
  if (const auto* totals = user.Equipment()) {
    WallsAttack.Set(TwoDecimals(totals->GetPlayer(&BattleTypeParameters::WallsAttack)));
    SneakAttack.Set(TwoDecimals(totals->GetPlayer(&BattleTypeParameters::SneakAttack)));
  }
  const auto* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  // Returning here leaves the cells with what the last refresh gave them, although the values
  // above are already updated.
  if (!equipment) return;
  for (const auto& range : equipment->Type().Slots) {
    if (range.Size() != 1) {
      // The cell shows the range's first slot: the rest of the panel keeps working on a layout
      // with a wider range, which is reported once for the data set.
      const auto statics = _staticDataService->Data();
      // Two pointers share an owner when neither orders before the other, so this compares data
      // sets without locking the weak one. The weak pointer keeps the old control block allocated,
      // so new data cannot be mistaken for it by address. The expired test adds the case where
      // both are empty.
      if (_reportedLayout.owner_before(statics) || statics.owner_before(_reportedLayout) ||
          _reportedLayout.expired()) {
        EquipmentPanelLog().Warn("Invalid range size for Equipment");
        _reportedLayout = statics;
      }
    }
    const auto cell = CellOf(range.Type);
    if (!cell) continue;
    // A range starting at 4 gives index 4, whatever its size. If two ranges share a type, the
    // later one takes the cell.
    cell->Set(guard, GetInventoryParam(equipment->InventoryId(), equipment->Id(), range.Start,
                                       static_cast<int32_t>(range.Type)));
  }
}

}  // namespace game
