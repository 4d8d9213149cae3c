#pragma once

// The key of the faction achievement tooltip: one achievement of one faction.

#include <cstdint>

#include "core/view_models/navigation/tooltip_data_base.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_type.h"

namespace game {

class FactionAchievementTooltipData : public core::TooltipDataBase<FactionAchievementTooltipData> {
 public:
  FactionAchievementTooltipData() = default;
  FactionAchievementTooltipData(::game::FactionType factionType,
                                ::game::FactionAchievementTypeId achievementTypeId)
      : FactionType(factionType), FactionAchievementTypeId(achievementTypeId) {}

  ::game::FactionType FactionType{};
  ::game::FactionAchievementTypeId FactionAchievementTypeId{};

 protected:
  bool EqualsImpl(const FactionAchievementTooltipData& other) const override {
    return FactionType == other.FactionType &&
           FactionAchievementTypeId == other.FactionAchievementTypeId;
  }
  // The faction's value times 397, exclusive-or the achievement's, in wrapping 32-bit arithmetic.
  int32_t GetHashCodeImpl() const override {
    return WrappingMul(static_cast<int32_t>(FactionType), 397) ^
           static_cast<int32_t>(FactionAchievementTypeId);
  }
};

}  // namespace game
