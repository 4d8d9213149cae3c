#pragma once

// Reading a blueprint: the first copy teaches it, every further copy gives the blueprint's
// experience to the hero; the learnt blueprint is tracked and announced.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

namespace game {

class IGameplayModel;

class BlueprintItemApplier final : public Appliers::ItemApplier {
 public:
  explicit BlueprintItemApplier(IGameplayModel& model) : _model(model) {}

  // An item whose type is a blueprint; the count is not looked at.
  bool Match(const InventoryItem& item, int32_t count) const override;
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 private:
  IGameplayModel& _model;
};

}  // namespace game
