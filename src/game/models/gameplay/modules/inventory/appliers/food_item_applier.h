#pragma once

// The food rules, shared with the server: eating n units restores health, hunger and thirst at
// once (each adjusted by the effects' recovery part) or starts a health regeneration, moves the
// curse within its bounds, takes the units and leaves the food's residue where it fits. Not in
// the appliers' list itself: FoodAndEnergyItemApplier is.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

namespace game {

class ISharedModel;
class InventoryStorageWrapper;
struct FoodTypeInfo;

class FoodItemApplier : public Appliers::ItemApplier {
 public:
  explicit FoodItemApplier(ISharedModel& model) : _sharedModel(model) {}

  // An item whose type has a food part; the count is not looked at.
  bool Match(const InventoryItem& item, int32_t count) const override;
  // Throws InvalidOperationException when the user has no hero, containers or effects.
  void Apply(base::DateTime time, const ItemApplyingState& state) override;

 protected:
  // The food part of the addressed item's type; LogicException when the item or its row is
  // missing, or the type is no food.
  const FoodTypeInfo& FoodOf(const ItemApplyingState& state) const;

 private:
  // One unit of the residue into the pockets with the backpack when they take it; else, unless
  // the item was used at a bench or an iterative workstation of the current scene, into the
  // used item's storage when it takes it; else none, unreported.
  void TryRemainResidue(const FoodTypeInfo& food,
                        const std::shared_ptr<InventoryStorageWrapper>& used,
                        const ItemApplyingState& state);

  ISharedModel& _sharedModel;
};

}  // namespace game
