#pragma once

// Reading a faction note: one more note of its kind becomes known.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

namespace game {

class IGameplayModel;

class FactionNoteItemApplier final : public Appliers::ItemApplier {
 public:
  explicit FactionNoteItemApplier(IGameplayModel& model) : _model(model) {}

  // An item whose type is a faction note; the count is not looked at.
  bool Match(const InventoryItem& item, int32_t count) const override;
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 private:
  IGameplayModel& _model;
};

}  // namespace game
