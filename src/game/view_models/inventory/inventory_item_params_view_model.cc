/*
 * Builds the parameter lines of an item type and turns a line into the text and colour index of
 * its cell. InventoryItemParamsViewModel::Set looks up the static row and takes the food path or
 * the equipment path, which gathers lines in a local vector and hands them to Params in one go.
 * The food path needs static data alone, while the equipment path also reads the user's worn items
 * from the model, under a guard. The flags set on a line there decide its sign and colour in the
 * cell.
 */
#include "game/view_models/inventory/inventory_item_params_view_model.h"

#include <cmath>
#include <memory>

#include "base/format.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// A difference counts from 0.001 on.
bool IsParamNonZero(double value) noexcept { return std::fabs(value) > 0.001; }

// To `decimals` places, halves to even.
double RoundHalfToEven(double value, int decimals) noexcept {
  // nearbyint follows the current rounding mode, which is halves to even by default: 0.125 at 2
  // places scales to 12.5, rounds to 12 and gives 0.12.
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

// The item worn in the first occupied slot of `slotType` in the equipment storage; null when none.
std::shared_ptr<InventoryItem> WornIn(const InventoryStorageWrapperReadonly* equipment,
                                      SlotTypeId slotType) {
  if (!equipment) return nullptr;
  // A slot type can hold several entries and an unoccupied one is null, so the scan goes on to the
  // first real item.
  for (const auto& item : equipment->Items().At(slotType)) {
    if (item) return item;
  }
  return nullptr;
}

// The weapon rule: no line unless the item's value is positive; a comparing line shows the
// difference from the worn value, rounded to 2 places.
void AddWeaponLine(std::vector<ItemParams>& lines, ParameterType kind, double own, double worn,
                   bool compare) {
  if (own <= 0) return;
  const double difference = own - worn;
  // An equal worn value falls back to the plain one: 12 against 10 gives a comparing 2, but 10
  // against 10 gives a plain 10, not a difference of 0.
  const bool comparing = compare && IsParamNonZero(difference);
  lines.push_back({RoundHalfToEven(comparing ? difference : own, 2), kind, comparing, false});
}

}  // namespace

void ItemParameterItemViewModel::Set(const ItemParams& value) {
  ParameterColor color = ParameterColor::Worse;
  // Curse is tested first, so its colour ignores sign and comparison. The enum needs its namespace
  // here because the property ParameterType hides it inside the class.
  if (value.Type == game::ParameterType::Curse) {
    color = ParameterColor::CurseColor;
  } else if (!value.IsComparation) {
    color = ParameterColor::Value;
  } else if (value.IsLessBetter ? value.Value < 0 : value.Value > 0) {
    color = ParameterColor::Better;
  }
  // Only a positive difference gets an explicit plus; a negative number brings its own minus. A
  // comparing 2.5 reads "+2.5", a plain one "2.5".
  ParameterValue.Set(value.IsComparation && value.Value > 0 ? base::Format("+{0:G15}", value.Value)
                                                            : base::Format("{0:G15}", value.Value));
  ParameterType.Set(static_cast<int32_t>(value.Type));
  ParameterColorIndex.Set(static_cast<int32_t>(color));
}

void InventoryItemParamsViewModel::Set(int32_t itemTypeId, bool compareWithEquipment,
                                       std::optional<int32_t> durability) {
  const auto statics = _static->Data();
  const auto type = statics && statics->Inventory
                        ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(itemTypeId))
                        : nullptr;
  // Emptied before the branches, because only a food with a healing time fills it again; otherwise
  // the text of the food shown before would stay beside another item.
  HealingTime.Set("");
  // Food wins when a type carries both kinds of data. An unknown id, or a type with neither, ends
  // with an empty list.
  if (type && type->FoodInfo) {
    SetFoodParams(*type);
  } else if (type && type->EquipmentInfo && type->EquipmentInfo->BattleParameters) {
    SetEquipmentParams(*type, compareWithEquipment, durability);
  } else {
    Params.Clear();
  }
}

void InventoryItemParamsViewModel::OnDisabled() {
  SimpleViewModel::OnDisabled();
  // Only the lines are dropped here; another call of Set is what fills them again.
  Params.Clear();
}

void InventoryItemParamsViewModel::SetFoodParams(const InventoryItemType& type) {
  const FoodTypeInfo& food = *type.FoodInfo;
  std::vector<ItemParams> lines;
  const auto add = [&lines](double value, ParameterType kind) {
    // Nothing is compared for food, yet the lines are flagged as comparing to get a sign and a
    // gain or loss colour: 20 reads "+20" as Better, -5 reads "-5" as Worse.
    if (IsParamNonZero(value)) lines.push_back({value, kind, true, false});
  };
  add(food.HealthRecovery, ParameterType::Health);
  add(food.HungerRecovery, ParameterType::Hunger);
  add(food.ThirstRecovery, ParameterType::Thirst);
  add(food.EnergyRecovery, ParameterType::Energy);
  add(food.CurseRecovery, ParameterType::Curse);
  if (IsParamNonZero(food.HealthRecoverySeconds)) {
    HealingTime.SetLocalizedValue(HealingKey, food.HealthRecoverySeconds);
  }
  core::CollectionSetterExtensions::Set(Params, lines);
}

void InventoryItemParamsViewModel::SetEquipmentParams(const InventoryItemType& type, bool compare,
                                                      std::optional<int32_t> durability) {
  // Set has already checked EquipmentInfo and BattleParameters; any other caller must do so too,
  // as both are dereferenced unchecked.
  const BattleTypeParameters& own = *type.EquipmentInfo->BattleParameters;
  std::vector<ItemParams> lines;
  {
    // The enclosing block bounds the guard's lifetime, and the user, equipment and storage
    // pointers below must not leave it. The lines hold plain numbers, so Params can be filled
    // afterwards.
    core::Guard<IGameplayModelReadonly> guard = _model->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* equipment = model.HasUser() ? model.User().Equipment() : nullptr;
    const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
    const auto wornStorage = inventory ? inventory->Equipment() : nullptr;
    // Without a user or equipment every worn value is 0, so a comparison then shows the item's
    // whole value as a gain.
    const auto worn = [equipment](IEquipmentWrapperReadonly::Selector selector) {
      return equipment ? equipment->GetPlayer(selector) : 0.0;
    };
    const auto& slots = type.EquipmentInfo->Slots;
    // Armour and movement speed look only at the first slot type the item lists; a type with no
    // slots counts as having nothing worn there.
    const auto firstSlotWorn =
        slots && !slots->empty()
            ? WornIn(wornStorage.get(), static_cast<SlotTypeId>(slots->front()))
            : nullptr;
    const auto statics = _static->Data();

    AddWeaponLine(lines, ParameterType::Attack, own.Attack, worn(&BattleTypeParameters::Attack),
                  compare);
    const auto battle = _settings->Get<BattleSettings>();
    if (battle && battle->SeparateAttacksEnabled) {
      AddWeaponLine(lines, ParameterType::WallsAttack, own.WallsAttack,
                    worn(&BattleTypeParameters::WallsAttack), compare);
      AddWeaponLine(lines, ParameterType::SneakAttack, own.SneakAttack,
                    worn(&BattleTypeParameters::SneakAttack), compare);
    }

    if (own.Armor > 0) {
      // Armour is measured against the static armour of the item in that slot, not against a hero
      // total. The reference stays 0 when the slot is empty: 8 shows as +8 then, and as +3 over a
      // worn 5.
      double reference = 0;
      if (compare && firstSlotWorn) {
        const auto wornType = statics ? firstSlotWorn->Type(*_static) : nullptr;
        if (wornType && wornType->EquipmentInfo && wornType->EquipmentInfo->BattleParameters) {
          reference = wornType->EquipmentInfo->BattleParameters->Armor;
        }
      }
      const double difference = own.Armor - reference;
      const bool comparing = compare && IsParamNonZero(difference);
      lines.push_back(
          {comparing ? difference : own.Armor, ParameterType::Defence, comparing, false});
    }

    AddWeaponLine(lines, ParameterType::AttackSpeed, own.AttackPeriodSec,
                  worn(&BattleTypeParameters::AttackPeriodSec), compare);

    if (own.MovementSpeedBoost > 0) {
      // The boost is a fraction of the hero's speed, and the line shows the resulting speed change
      // times 10. With speed 4, a boost of 0.1 gives 4.4: plain, that is 0.4, shown as 4; against
      // a worn boost of 0.05 (4.2) it is 0.2, shown as +2.
      const double speed = worn(&BattleTypeParameters::MovementSpeed);
      const double wornSpeed = speed * (1 + worn(&BattleTypeParameters::MovementSpeedBoost));
      const double ownSpeed = speed * (1 + own.MovementSpeedBoost);
      double difference = ownSpeed - speed;
      bool comparing = false;
      if (compare) {
        difference = firstSlotWorn ? ownSpeed - wornSpeed : ownSpeed - speed;
        comparing = IsParamNonZero(difference);
        // No noticeable difference from the worn speed, so the line returns to the item's own gain
        // over the unboosted speed, as a plain value.
        if (!comparing) difference = ownSpeed - speed;
      }
      lines.push_back(
          {RoundHalfToEven(difference * 10, 0), ParameterType::MovementSpeed, comparing, false});
    }

    const auto& weapon = type.EquipmentInfo->WeaponInfo;
    if (weapon && weapon->AttackVisibility > 0) {
      // The hero's own visibility is the reference until a worn weapon with weapon data replaces
      // it. Lower is better on this line: 20 against 30 gives -10, coloured Better.
      double reference = statics && statics->UserHero ? statics->UserHero->AttackVisibility : 0;
      if (const auto wornWeapon = WornIn(wornStorage.get(), SlotTypeId::Weapon)) {
        const auto wornType = statics ? wornWeapon->Type(*_static) : nullptr;
        if (wornType && wornType->EquipmentInfo && wornType->EquipmentInfo->WeaponInfo) {
          reference = wornType->EquipmentInfo->WeaponInfo->AttackVisibility;
        }
      }
      const double difference = weapon->AttackVisibility - reference;
      const bool comparing = compare && IsParamNonZero(difference);
      lines.push_back({RoundHalfToEven(comparing ? difference : weapon->AttackVisibility, 0),
                       ParameterType::WeaponVisibility, comparing, true});
    }
  }
  // Durability comes from the caller and needs no model, hence its place outside the guard. It is
  // a plain value, and a durability of 0 still gets its line.
  if (durability) {
    lines.push_back({static_cast<double>(*durability), ParameterType::Durability, false, false});
  }
  core::CollectionSetterExtensions::Set(Params, lines);
}

}  // namespace game
