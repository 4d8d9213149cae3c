#pragma once

// Handing in reputation medals: the medal's faction gains its points once per use (the screens
// hand medals in one at a time), the use is tracked and announced.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

namespace game {

class IGameplayModel;

class ReputationMedalItemApplier final : public Appliers::ItemApplier {
 public:
  explicit ReputationMedalItemApplier(IGameplayModel& model) : _model(model) {}

  // An item whose type is a faction reputation medal; the count is not looked at.
  bool Match(const InventoryItem& item, int32_t count) const override;
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 private:
  IGameplayModel& _model;
};

}  // namespace game
