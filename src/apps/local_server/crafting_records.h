#pragma once

// The crafting orders of the player's data ("cr"."o"), as the local server keeps them: a bench
// order runs while its bench's storage holds ingredients and room, a hero order runs its counted
// iterations from the pockets and the backpack.

#include <cstdint>
#include <optional>
#include <vector>

#include "json/record.h"

namespace local_server {

namespace order_states {
constexpr int32_t kWaiting = 1;  // waits to start its next iteration
constexpr int32_t kActive = 2;   // an iteration is running
}  // namespace order_states

struct CraftingOrder {
  int32_t Id = 0;
  int32_t RecipeId = 0;
  double ProcessedSeconds = 0;  // spent on the running iteration
  int32_t State = order_states::kWaiting;
  std::optional<int32_t> PendingCount;  // iterations still to start; none: while items allow
  int32_t CraftedCount = 0;
  int32_t SourceContainerId = 0;
  std::vector<int32_t> SourceStorageIds;  // searched for ingredients, in this order
  std::optional<int32_t> BenchId;         // the bench's scene object; none on the hero
  int32_t TargetContainerId = 0;
  std::vector<int32_t> TargetStorageIds;  // receive the product, in this order
  int32_t TargetSlotTypeId = 0;

  // Waiting with no iteration left to start.
  bool IsFinished() const {
    return State == order_states::kWaiting && (!PendingCount || *PendingCount == 0);
  }
  JSON_RECORD(CraftingOrder, JF(Id, "i"), JF(RecipeId, "r"), JF(ProcessedSeconds, "o"),
              JF(State, "s"), JF(PendingCount, "t"), JF(CraftedCount, "c"),
              JF(SourceContainerId, "x"), JF(SourceStorageIds, "u"), JF(BenchId, "b"),
              JF(TargetContainerId, "l"), JF(TargetStorageIds, "a"), JF(TargetSlotTypeId, "y"));
};

}  // namespace local_server
