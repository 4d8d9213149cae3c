/*
 * Fills the durability bar from a stored item or from a bare coefficient, ending in both cases
 * with a colour band and a percentage. For an item, the band comes from DurabilityFillingState on
 * whole numbers, while the percentage is worked out from the unrounded values. A coefficient goes
 * through StateFromCoefficient instead, which treats values above 100 % differently.
 */
#include "game/view_models/inventory/item_durability_view_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"

namespace game {
namespace {

using DurabilityBand = DurabilityFillingState::DurabilityState;

int32_t BandValue(DurabilityBand band) noexcept { return static_cast<int32_t>(band); }

// current / max as a percentage, 0 for a maximum of 0. Multiplied first, so that whole percentages
// of whole numbers come out exact (29 of 100 is 29, not 28.999...).
double DurabilityRatioPercent(double current, double max) noexcept {
  return max == 0 ? 0.0 : current * 100.0 / max;
}

// The whole part of a display value that started as a 32-bit integer of the model.
int32_t WholeDurability(double value) noexcept {
  // clamp would let NaN through, and casting NaN or an out-of-range double to an integer is
  // undefined, so both are dealt with before the cast.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

DurabilityFillingState::DurabilityState DurabilityFillingState::Value() const noexcept {
  if (_maxDurability == 0) {
    return _currentDurability > 0 ? DurabilityState::Full : DurabilityState::Empty;
  }
  // Both edges are inclusive: of a maximum of 30, 15 is 50 % and Full, 9 is 30 % and Middle, 8 is
  // below 27 % and Empty.
  const double percent = DurabilityRatioPercent(_currentDurability, _maxDurability);
  if (percent >= MiddleDurabilityEdge) return DurabilityState::Full;
  if (percent >= MinDurabilityEdge) return DurabilityState::Middle;
  return DurabilityState::Empty;
}

void ItemDurabilityViewModel::Set(const InventoryItem& inventoryItem) {
  const double durability = inventoryItem.EquipmentInfo && inventoryItem.EquipmentInfo->Durability
                                ? *inventoryItem.EquipmentInfo->Durability
                                : 0.0;
  Durability.Set(durability);
  const auto type = inventoryItem.Type(*_staticData);
  // Without a static row only Durability has been updated; the maximum, band and percentage keep
  // their earlier values.
  if (!type) return;
  if (type->EquipmentInfo) {
    const double max = type->EquipmentInfo->MaxDurability.value_or(0);
    DurabilityMax.Set(max);
    DurabilityState.Set(BandValue(
        DurabilityFillingState(WholeDurability(durability), WholeDurability(max)).Value()));
    // The fraction is cut before the floor applies: 0.4 % becomes 0 and then shows as 1, as does a
    // fully worn item.
    DurabilityPercent.Set(std::max<double>(MinDurabilityPercent,
                                           std::trunc(DurabilityRatioPercent(durability, max))));
  } else if (type->ToolboxInfo) {
    const double power = inventoryItem.ToolboxInfo ? inventoryItem.ToolboxInfo->Power : 0.0;
    const double max = type->ToolboxInfo->Power;
    // Replaces the value set above, which was read from equipment data; for a toolbox the bar
    // measures power.
    Durability.Set(power);
    DurabilityMax.Set(max);
    DurabilityState.Set(
        BandValue(DurabilityFillingState(WholeDurability(power), WholeDurability(max)).Value()));
    DurabilityPercent.Set(std::trunc(DurabilityRatioPercent(power, max)));
  }
}

void ItemDurabilityViewModel::Set(const std::optional<double>& durabilityCoef) {
  // With the default MaxPercent of 100, a coefficient of 0.4 becomes 40 and falls in Middle. No
  // coefficient gives Empty and 0 %.
  DurabilityState.Set(BandValue(StateFromCoefficient(
      durabilityCoef ? std::optional<double>(MaxPercent.Value() * *durabilityCoef)
                     : std::nullopt)));
  DurabilityPercent.Set(durabilityCoef ? *durabilityCoef * 100.0 : 0.0);
}

DurabilityFillingState::DurabilityState ItemDurabilityViewModel::State(
    double currentDurabilty, double maxDurabilty) noexcept {
  return StateFromCoefficient(DurabilityRatioPercent(currentDurabilty, maxDurabilty));
}

DurabilityFillingState::DurabilityState ItemDurabilityViewModel::StateFromCoefficient(
    std::optional<double> percent) noexcept {
  if (!percent) return DurabilityBand::Empty;
  // Above 100 no range matches and the result is Empty, whereas DurabilityFillingState has no
  // upper limit and calls 120 of 100 Full. NaN fails each comparison and also ends as Empty.
  if (*percent >= MiddleDurabilityEdge && *percent <= 100.0) return DurabilityBand::Full;
  if (*percent >= MinDurabilityEdge && *percent < MiddleDurabilityEdge) {
    return DurabilityBand::Middle;
  }
  return DurabilityBand::Empty;
}

}  // namespace game
