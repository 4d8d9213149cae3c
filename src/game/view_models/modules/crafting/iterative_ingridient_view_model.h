#pragma once

// An ingredient of an assembly or an upgrade: its type, the count placed in the record's storage
// (only slots of the slot type the ingredient's items take) against the required count, and a
// drop target that hands an item of its type to the record's moving behaviour while the placed
// count is short.

#include <memory>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/view_models/modules/crafting/ingredient_view_model.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

class IterativeIngridientViewModel : public BaseInteractableItemViewModel<IngredientParams> {
 public:
  core::StringProperty RequiredCount;
  core::BoolProperty NotEnough;

  VIEW_MODEL(IterativeIngridientViewModel, BaseInteractableItemViewModel<IngredientParams>,
             VM_FIELD(RequiredCount), VM_FIELD(NotEnough))

  // None makes an empty cell.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<IngredientParams>& value) override;
  void OnDrop(std::shared_ptr<IItemLocation> from) override;

  // Whether the item at `from` is of the ingredient's type while the placed count is short.
  bool CanMoveItem(const std::shared_ptr<IItemLocation>& from) const;
  void SetCount(const core::GuardRef<IGameplayModelReadonly>& guard);

 private:
  // The required count as shown: the record's, or the recipe's count of the type.
  int32_t Required() const;

  SlotTypeId _itemPlacingSlotTypeId = SlotTypeId::Regular;
};

}  // namespace game
