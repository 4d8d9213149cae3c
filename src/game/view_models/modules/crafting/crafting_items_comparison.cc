/*
 * Builds parameter rows for a product and, if given, its predecessor, through chained With calls
 * that append to one list, so the order of the calls is the order of the rows. The calls all end
 * in the general Compare, which reads both values, lets a condition on the selected one decide
 * whether the row exists, and stores a rounded ItemParameterData. The overload for battle
 * parameters only wraps its getter and forwards to it. ItemParameterViewModel::Set later turns one
 * such record into the label, texts and flags of a displayed row.
 */
#include "game/view_models/modules/crafting/crafting_items_comparison.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

namespace game {
namespace {

// Null when the type has no equipment info or that info has no battle parameters. The pointer is
// owned by the item type, so it is used at once and not kept.
const BattleTypeParameters* BattleOf(const InventoryItemType& type) {
  return type.EquipmentInfo ? type.EquipmentInfo->BattleParameters.get() : nullptr;
}

bool Positive(double value) { return value > 0; }

}  // namespace

ItemParameterData::ItemParameterData(ParameterType type, double value,
                                     std::optional<double> prevValue, int32_t digits)
    : Type(type), Value(Rounded(value, digits, MidpointRounding::ToEven)) {
  if (prevValue) PrevValue = Rounded(*prevValue, digits, MidpointRounding::ToEven);
}

CraftingItemsComparison::CraftingItemsComparison(std::shared_ptr<const InventoryItemType> selected,
                                                 std::shared_ptr<const InventoryItemType> previous)
    : _selected(std::move(selected)), _previous(std::move(previous)) {}

// The two sides treat a missing value differently: for the selected product it counts as 0, which
// Positive then rejects, while for the previous one it stays empty, so the row shows no
// comparison.
CraftingItemsComparison& CraftingItemsComparison::Compare(ParameterType type, const ValueOf& value,
                                                          const Condition& condition,
                                                          int32_t digits) {
  const double selected = _selected ? value(*_selected).value_or(0) : 0;
  const std::optional<double> previous = _previous ? value(*_previous) : std::nullopt;
  // An empty condition lets every row through. The test sees the value before rounding, so 0.004
  // passes Positive although the stored row holds 0 at 2 digits.
  if (!condition || condition(selected)) _items.emplace_back(type, selected, previous, digits);
  return *this;
}

CraftingItemsComparison& CraftingItemsComparison::Compare(
    ParameterType type, double (*battle)(const BattleTypeParameters&), const Condition& condition,
    int32_t digits) {
  // The getter is a plain function pointer, so only lambdas without captures can be passed to this
  // overload. Their parameter type is what selects between the two overloads.
  return Compare(
      type,
      [battle](const InventoryItemType& item) -> std::optional<double> {
        const auto* parameters = BattleOf(item);
        if (!parameters) return std::nullopt;
        return battle(*parameters);
      },
      condition, digits);
}

CraftingItemsComparison& CraftingItemsComparison::WithLevel() {
  const auto& statics = *_static;
  // With no condition the level row is always added, even for a level of 0. Capturing the static
  // data by reference is fine because Compare calls the lambda before it returns.
  return Compare(
      ParameterType::Level,
      [&statics](const InventoryItemType& item) -> std::optional<double> {
        return item.Level(statics);
      },
      nullptr, 0);
}

CraftingItemsComparison& CraftingItemsComparison::WithAttack() {
  return Compare(
      ParameterType::Attack, [](const BattleTypeParameters& p) { return p.Attack; }, Positive, 2);
}

CraftingItemsComparison& CraftingItemsComparison::WithWallsAttack(bool separateAttacksEnabled) {
  return Compare(
      ParameterType::WallsAttack, [](const BattleTypeParameters& p) { return p.WallsAttack; },
      [separateAttacksEnabled](double value) { return value > 0 && separateAttacksEnabled; }, 2);
}

CraftingItemsComparison& CraftingItemsComparison::WithSneakAttack(bool separateAttacksEnabled) {
  return Compare(
      ParameterType::SneakAttack, [](const BattleTypeParameters& p) { return p.SneakAttack; },
      [separateAttacksEnabled](double value) { return value > 0 && separateAttacksEnabled; }, 2);
}

CraftingItemsComparison& CraftingItemsComparison::WithDefence() {
  return Compare(
      ParameterType::Defence, [](const BattleTypeParameters& p) { return p.Armor; }, Positive, 2);
}

CraftingItemsComparison& CraftingItemsComparison::WithDurability() {
  return Compare(
      ParameterType::Durability,
      [](const InventoryItemType& item) -> std::optional<double> {
        // Both the equipment info and its maximum may be absent; either case yields no value, so
        // an item without durability gets no row.
        if (!item.EquipmentInfo || !item.EquipmentInfo->MaxDurability) return std::nullopt;
        return *item.EquipmentInfo->MaxDurability;
      },
      Positive, 2);
}

CraftingItemsComparison& CraftingItemsComparison::WithAttackSpeed() {
  // The number is the period in seconds, so a smaller value means faster attacks. One digit is
  // kept: 1.25 is shown as 1.2.
  return Compare(
      ParameterType::AttackSpeed, [](const BattleTypeParameters& p) { return p.AttackPeriodSec; },
      Positive, 1);
}

CraftingItemsComparison& CraftingItemsComparison::WithWeaponVisibility() {
  return Compare(
      ParameterType::WeaponVisibility,
      [](const InventoryItemType& item) -> std::optional<double> {
        if (!item.EquipmentInfo || !item.EquipmentInfo->WeaponInfo) return std::nullopt;
        return item.EquipmentInfo->WeaponInfo->AttackVisibility;
      },
      Positive, 0);
}

std::optional<std::string_view> ItemParameterViewModel::IdToName(ParameterType type) noexcept {
  switch (type) {
    case ParameterType::Hunger:
      return "l10n:base-crafting/item-info/hunger-parameter#title";
    case ParameterType::Thirst:
      return "l10n:base-crafting/item-info/thirst-parameter#title";
    case ParameterType::Curse:
      return "l10n:base-crafting/item-info/curse-parameter#title";
    case ParameterType::Attack:
      return "l10n:base-crafting/item-info/attack-parameter#title";
    case ParameterType::AttackSpeed:
      return "l10n:base-crafting/item-info/attack-speed-parameter#title";
    case ParameterType::Defence:
      return "l10n:base-crafting/item-info/armor-parameter#title";
    case ParameterType::MovementSpeed:
      return "l10n:base-crafting/item-info/movement-speed-parameter#title";
    case ParameterType::Health:
      return "l10n:base-crafting/item-info/health-parameter#title";
    case ParameterType::WeaponVisibility:
      return "l10n:base-crafting/item-info/attack-visibility#title";
    case ParameterType::Level:
      return "l10n:base-crafting/item-info/level#title";
    case ParameterType::Durability:
      return "l10n:base-crafting/item-info/durability-parameter#title";
    case ParameterType::WallsAttack:
      return "l10n:base-crafting/item-info/walls-attack-parameter#title";
    case ParameterType::SneakAttack:
      return "l10n:base-crafting/item-info/sneak-attack-parameter#title";
    case ParameterType::Energy:
      // No title exists for this type, so Set leaves the label empty. The return after the switch
      // covers values outside the enum.
      return std::nullopt;
  }
  return std::nullopt;
}

void ItemParameterViewModel::Set(const ItemParameterData& data) {
  HasComparison.Set(data.PrevValue.has_value());
  // Compares the rounded values, so at 2 digits 2.5 and 2.504 count as equal. Without a previous
  // value the result is false, not equal.
  IsEqual.Set(data.PrevValue && std::fabs(data.Value - *data.PrevValue) < 0.01);
  // Levels are published as integers and other parameters as text. Each branch clears the other
  // pair, or a cell set again for another row type would keep its old values. Truncation loses
  // nothing here because WithLevel has already rounded to 0 digits.
  if (data.Type == ParameterType::Level) {
    Level.Set(TruncateToInt32(data.Value));
    PrevLevel.Set(data.PrevValue ? std::optional<int32_t>(TruncateToInt32(*data.PrevValue))
                                 : std::nullopt);
    Value.Set("");
    PrevValue.Set("");
  } else {
    Level.Set(std::nullopt);
    PrevLevel.Set(std::nullopt);
    Value.Set(base::Format("{0}", data.Value));
    PrevValue.Set(data.PrevValue ? base::Format("{0}", *data.PrevValue) : std::string());
  }
  const auto key = IdToName(data.Type);
  Label.Set(key ? _localization->Localize(*key) : std::string());
}

}  // namespace game
