#pragma once

// The key of the reward chest tooltip: the chest type, passed through unchanged.

#include <cstdint>

#include "core/view_models/navigation/tooltip_data_base.h"
#include "game/models/gameplay/modules/prizes/prize.h"

namespace game {

class RewardChestTooltipData : public core::TooltipDataBase<RewardChestTooltipData> {
 public:
  RewardChestTooltipData() = default;
  explicit RewardChestTooltipData(::game::RewardChestTypeId chestType)
      : RewardChestTypeId(chestType) {}

  ::game::RewardChestTypeId RewardChestTypeId{};

 protected:
  bool EqualsImpl(const RewardChestTooltipData& other) const override {
    return RewardChestTypeId == other.RewardChestTypeId;
  }
  int32_t GetHashCodeImpl() const override { return static_cast<int32_t>(RewardChestTypeId); }
};

}  // namespace game
