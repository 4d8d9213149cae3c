/*
 * Shows how much of one ingredient is already placed in the target storage and accepts drops until
 * the requirement is met. Set fills the cell and calls SetCount, which adds up the stacks and
 * publishes the total. CanMoveItem later compares that published total with Required, so a drop is
 * judged by the last fill, while the dragged item is read from the current model.
 */
#include "game/view_models/modules/crafting/iterative_ingridient_view_model.h"

#include <limits>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

void IterativeIngridientViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                       const std::shared_ptr<IngredientParams>& value) {
  BaseInteractableItemViewModel::Set(guard, value);
  IsEmpty.Set(!value);
  if (!value) return;
  // Must precede SetCount, which looks only at slots of this type. A record that names no slot
  // type counts Regular slots.
  _itemPlacingSlotTypeId = value->ItemPlacingSlotTypeId.value_or(SlotTypeId::Regular);
  ItemTypeId->Set(static_cast<int32_t>(value->ItemTypeId));
  SetCount(guard);
  const auto type = AsType(value->ItemTypeId, *_staticData);
  const std::string name = type ? CraftingCellText(*_localization, type->Name.get()) : "";
  const std::string description =
      type ? CraftingCellText(*_localization, type->Description.get()) : "";
  TooltipDescription.Set(
      DescriptionTooltipData(static_cast<int32_t>(value->ItemTypeId), name, {description}));
}

// A nonzero count in the record overrides the recipe. The result is 0 when neither gives a count;
// the cell then never reports a shortage and accepts no drop, since no count is below 0.
int32_t IterativeIngridientViewModel::Required() const {
  if (!_itemLocation) return 0;
  if (_itemLocation->RequiredCount != 0) return _itemLocation->RequiredCount;
  const auto statics = _staticData->Data();
  const auto recipe =
      statics && statics->Crafting ? statics->Crafting->Recipe(_itemLocation->RecipeId) : nullptr;
  if (!recipe || !recipe->Price.Ingredients) return 0;
  for (const auto& ingredient : *recipe->Price.Ingredients) {
    if (ingredient.ItemTypeId == static_cast<int32_t>(_itemLocation->ItemTypeId)) {
      return ingredient.Count;
    }
  }
  return 0;
}

void IterativeIngridientViewModel::SetCount(const core::GuardRef<IGameplayModelReadonly>& guard) {
  if (!_itemLocation || !guard.Model()) return;
  int64_t placed = 0;
  if (const auto storage = _itemLocation->Storage(*guard.Model())) {
    for (const auto& slot :
         storage->Slots().Of(_itemPlacingSlotTypeId, _itemLocation->ItemTypeId)) {
      // A slot whose item cannot be resolved adds nothing. Stacks of 4 and 3 against 10 required
      // give a Count of 7 and NotEnough true.
      if (const auto item = storage->Items().One(slot->ItemId)) placed += item->Count();
    }
  }
  const int32_t required = Required();
  // Only the displayed number is capped to the 32-bit range; the shortage test on the next line
  // uses the full sum.
  Count.Set(static_cast<int32_t>(std::min<int64_t>(placed, std::numeric_limits<int32_t>::max())));
  NotEnough.Set(placed < required);
  RequiredCount.Set(std::to_string(required));
}

bool IterativeIngridientViewModel::CanMoveItem(const std::shared_ptr<IItemLocation>& from) const {
  if (!from || !_itemLocation) return false;
  const auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  if (!model) return false;
  const auto storage = from->Storage(*model);
  const auto slot = storage ? storage->Slots().One(from->Index()) : nullptr;
  const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;
  // The comparison is strict: with 10 required, a total of 7 lets a matching item in and a total
  // of 10 turns it away.
  return item && item->TypeId == _itemLocation->ItemTypeId && Count.Value() < Required();
}

void IterativeIngridientViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  // Only the source is passed on, without an amount, so the moving behaviour decides how much of
  // the stack goes over.
  if (behaviour && CanMoveItem(from)) behaviour->MoveItem(from);
}

}  // namespace game
