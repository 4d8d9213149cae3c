/*
 * Computes the derived values of item type parts: the stack limit within a given storage type, and
 * food recovery times as spans. The recovery getters share one conversion, so rounding and range
 * errors are the same for each.
 */
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"

#include <cmath>

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::FoodTypeInfo);
JSON_RECORD_DEFINE(game::EquipmentTypeInfo);

namespace game {
namespace {

base::TimeSpan SecondsToSpan(double seconds) {
  // Beyond about 292 000 years the milliseconds no longer fit a span's ticks.
  constexpr double kMaxMilliseconds = 9.2e15;
  // For example, 0.0625 seconds are 62.5 milliseconds and become 63.
  const double milliseconds = std::round(seconds * 1000);  // half away from zero
  // Must come before the cast: converting NaN, an infinity or a value too large for int64_t is
  // undefined behaviour.
  if (!std::isfinite(milliseconds) || std::abs(milliseconds) > kMaxMilliseconds) {
    throw base::ArgumentOutOfRangeException("seconds");
  }
  return base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

}  // namespace

// With an increase of 5, a MaxStackSize of 20 gives 25, while 1 stays 1.
int32_t StorableTypeInfo::MaxStackSizeIn(const InventoryStorageType* storageType) const noexcept {
  if (MaxStackSize <= 1) return MaxStackSize;  // an upgraded chest never makes items stack
  if (!storageType || !storageType->StackSizeIncrease) return MaxStackSize;
  return WrappingAdd(MaxStackSize, *storageType->StackSizeIncrease);
}

base::TimeSpan FoodTypeInfo::HealthRecoveryTime() const {
  return SecondsToSpan(HealthRecoverySeconds);
}
base::TimeSpan FoodTypeInfo::HungerRecoveryTime() const {
  return SecondsToSpan(HungerRecoverySeconds);
}
base::TimeSpan FoodTypeInfo::ThirstRecoveryTime() const {
  return SecondsToSpan(ThirstRecoverySeconds);
}
base::TimeSpan FoodTypeInfo::CurseRecoveryTime() const {
  return SecondsToSpan(CurseRecoverySeconds);
}
base::TimeSpan FoodTypeInfo::EnergyRecoveryTime() const {
  return SecondsToSpan(EnergyRecoverySeconds);
}

}  // namespace game
