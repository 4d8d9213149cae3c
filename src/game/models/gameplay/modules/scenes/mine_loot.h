#pragma once

// The loot of one mined resource, computed on the client from static data: the type's resource
// counts scaled by a bonus coefficient that rewards the instruments used, when the server's loot
// settings switch it on.

#include <cstdint>

#include "base/dictionary.h"

namespace game {

struct LootSettings;
struct MiningObjectInfo;

struct MineLoot final {
  // The bonus coefficient k: 1 without settings, with the switch off or without the chops by
  // tool; else the larger of 1 and the sum over each instrument type of its loot coefficient
  // divided by the type's total chops, times its chops. A total of 0 or less gives 1 and an
  // instrument without a coefficient adds 0, each with a warning: such tables are the server's
  // to fix.
  static double BonusCoefficient(const LootSettings* settings, const MiningObjectInfo& mining,
                                 const base::Dictionary<int32_t, double>& lootCoefficients,
                                 int32_t totalChopsCount);
  // k times the static count, truncated toward zero; a count without an int32 result gives
  // INT32_MIN, which no put accepts.
  static int32_t ScaledCount(double coefficient, int32_t count) noexcept;
};

}  // namespace game
