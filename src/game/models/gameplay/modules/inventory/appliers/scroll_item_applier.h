#pragma once

// Reading a scroll: the skills of the scroll's chain gain its experience per unit.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

namespace game {

class IGameplayModel;

class ScrollItemApplier final : public Appliers::ItemApplier {
 public:
  explicit ScrollItemApplier(IGameplayModel& model) : _model(model) {}

  // An item whose type is a scroll; the count is not looked at.
  bool Match(const InventoryItem& item, int32_t count) const override;
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 private:
  IGameplayModel& _model;
};

}  // namespace game
