/*
 * Carries the faction a tooltip is opened for and bases equality and hash on that value alone, so
 * separate objects made for the same faction count as the same key.
 */
#pragma once

// The key of the faction type tooltip: the faction.

#include <cstdint>

#include "core/view_models/navigation/tooltip_data_base.h"
#include "game/models/gameplay/modules/factions/faction_type.h"

namespace game {

class FactionTypeInfoTooltipData : public core::TooltipDataBase<FactionTypeInfoTooltipData> {
 public:
  FactionTypeInfoTooltipData() = default;
  explicit FactionTypeInfoTooltipData(::game::FactionType factionType) : FactionType(factionType) {}

  ::game::FactionType FactionType{};

 protected:
  bool EqualsImpl(const FactionTypeInfoTooltipData& other) const override {
    return FactionType == other.FactionType;
  }
  // Must use no field that EqualsImpl ignores, or equal keys could hash differently.
  int32_t GetHashCodeImpl() const override { return static_cast<int32_t>(FactionType); }
};

}  // namespace game
