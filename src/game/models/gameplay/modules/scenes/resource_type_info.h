#pragma once

// The resource part of a scene object type's row: what gathering it gives, and, for a resource
// mined with tools, the tools and their chops.

#include <cstdint>
#include <memory>

#include "base/dictionary.h"
#include "json/record.h"

namespace game {

struct ResourceLootInfo final {
  int32_t Count = 0;
  double Chance = 0;

  JSON_RECORD(ResourceLootInfo, JF(Count, "c"), JF(Chance, "p"));
};

struct MiningTypeInfo final {
  // The tool item types that can mine it, and the chops each gives.
  base::Dictionary<int32_t, int32_t> Chops;
  base::Dictionary<int32_t, double> LootCoefficients;  // by item type
  int32_t TotalChopsCount = 0;                         // chops a fresh resource holds
  double TimeDropSeconds = 0;

  bool CanBeMinedWith(int32_t toolTypeId) const { return Chops.ContainsKey(toolTypeId); }

  JSON_RECORD(MiningTypeInfo, JF(Chops, "c"), JF(LootCoefficients, "m"), JF(TotalChopsCount, "e"),
              JF(TimeDropSeconds, "d"));
};

struct ResourceTypeInfo final {
  std::shared_ptr<MiningTypeInfo> MiningInfo;
  base::Dictionary<int32_t, std::shared_ptr<ResourceLootInfo>> Loot;  // by item type
  double Experience = 0;                                              // for gathering it

  bool IsMine() const noexcept { return MiningInfo != nullptr; }

  JSON_RECORD_DECL(ResourceTypeInfo, JF(MiningInfo, "m"), JF(Loot, "p"), JF(Experience, "e"));
};

}  // namespace game
