/*
 * Fills the cell of one recipe ingredient and routes its gestures. A fill goes from Set to Texts,
 * which yields the name and the recipe's count from static data or from the kept copy, and then to
 * SetCount, which reads the bench's storage in the model. The gestures do not trust the slot index
 * left by the last fill: taps and double taps look the stack up again before calling the moving
 * behaviour, and a drop checks the dragged item's type in the current model. The record in
 * _itemLocation is shared by both paths, and its index is rewritten whenever a stack is found.
 */
#include "game/view_models/modules/crafting/ingredient_view_model.h"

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
namespace {

// The first occupied Regular slot of the storage holding an item of the type, and that item.
struct Stack {
  std::shared_ptr<InventorySlot> slot;
  std::shared_ptr<InventoryItem> item;
};

Stack FirstStack(const InventoryStorageWrapperReadonly& storage, InventoryItemTypeId type) {
  for (const auto& slot : storage.Slots().Of(SlotTypeId::Regular, type)) {
    // A slot whose item cannot be resolved is passed over and the search goes on, so a returned
    // Stack has both members set or both null. Callers may therefore test either one.
    if (auto item = storage.Items().One(slot->ItemId)) return {slot, item};
  }
  return {};
}

// The item lying at the location's slot, or null.
std::shared_ptr<InventoryItem> ItemAt(const IGameplayModelReadonly& model,
                                      const IItemLocation& at) {
  const auto storage = at.Storage(model);
  if (!storage) return nullptr;
  const auto slot = storage->Slots().One(at.Index());
  return slot ? storage->Items().One(slot->ItemId) : nullptr;
}

}  // namespace

void IngredientViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const std::shared_ptr<IngredientParams>& value) {
  BaseInteractableItemViewModel::Set(guard, value);
  IsEmpty.Set(!value);
  if (!value) {
    // A cell that turns empty must not stay selected or highlighted from its previous ingredient.
    // The texts and counts keep their old values; IsEmpty is what marks them as void.
    SetSelected(false);
    IsHighlight.Set(false);
    return;
  }
  const IGameplayModelReadonly* model = guard.Model();
  // The texts need no game model, so they are made even when the guard has none. The reference
  // points into _texts and holds until the next call of Texts replaces the copy.
  const ShownTexts& texts = Texts(*value);
  if (model) SetCount(*model, texts);
  const auto selectedItem = value->SelectedItem;
  IsHighlight.Set(model && selectedItem && selectedItem->Selected() &&
                  HighligthIngredient(*model, *selectedItem));
}

const IngredientViewModel::ShownTexts& IngredientViewModel::Texts(const IngredientParams& params) {
  const auto statics = _staticData->Data();
  const uint64_t revision = _localization->Revision();
  // Two owner_before calls that both give false mean the same owner, which compares the data sets
  // without locking the weak pointer. Absent static data would also compare equal to an empty weak
  // pointer, but that one counts as expired, so texts made without data are built again on the
  // next fill.
  if (_texts && _texts->itemTypeId == params.ItemTypeId && _texts->recipeId == params.RecipeId &&
      _texts->revision == revision && !_texts->statics.owner_before(statics) &&
      !statics.owner_before(_texts->statics) && !_texts->statics.expired()) {
    return *_texts;
  }
  ItemTypeId->Set(static_cast<int32_t>(params.ItemTypeId));
  const auto type = AsType(params.ItemTypeId, *_staticData);
  std::string name = type ? CraftingCellText(*_localization, type->Name.get()) : "";
  ItemName.Set(name);
  const std::string description =
      type ? CraftingCellText(*_localization, type->Description.get()) : "";
  TooltipDescription.Set(
      DescriptionTooltipData(static_cast<int32_t>(params.ItemTypeId), name, {description}));
  // Stays 0 when the static data, the recipe or a matching entry is absent. The first entry of the
  // type decides.
  int32_t recipeCount = 0;
  const auto recipe =
      statics && statics->Crafting ? statics->Crafting->Recipe(params.RecipeId) : nullptr;
  if (recipe && recipe->Price.Ingredients) {
    for (const auto& ingredient : *recipe->Price.Ingredients) {
      if (ingredient.ItemTypeId == static_cast<int32_t>(params.ItemTypeId)) {
        recipeCount = ingredient.Count;
        break;
      }
    }
  }
  _texts = ShownTexts{statics,         revision,        params.ItemTypeId,
                      params.RecipeId, std::move(name), recipeCount};
  return *_texts;
}

// Shows the first stack alone, not the sum over the bench: with stacks of 3 and 5 and 6 required,
// Count is 3 and NotEnough is true. A count equal to the requirement is enough.
void IngredientViewModel::SetCount(const IGameplayModelReadonly& model, const ShownTexts& texts) {
  auto& params = *_itemLocation;
  int32_t count = 0;
  const auto storage = params.Storage(model);
  const Stack stack = storage ? FirstStack(*storage, params.ItemTypeId) : Stack{};
  if (stack.item) {
    count = stack.item->Count();
    // The record follows the stack being shown, so the index in the record and the Index property
    // agree after a fill.
    params.SetIndex(stack.slot->Index);
    Index.Set(stack.slot->Index);
  } else {
    SetSelected(false);
  }
  const int32_t required = params.RequiredCount != 0 ? params.RequiredCount : texts.recipeCount;
  RequiredCount.Set(std::to_string(required));
  // This text takes the recipe's own count even when the record overrides the requirement: an
  // override of 4 on a recipe count of 2 gives "4" in RequiredCount and "x2" before the name. The
  // no-break space keeps the count and the name on one line.
  ItemNameWithCount.Set("x" + std::to_string(texts.recipeCount) + "\u00A0" + texts.name);
  Count.Set(count);
  NotEnough.Set(count < required);
}

bool IngredientViewModel::HighligthIngredient(const IGameplayModelReadonly& model,
                                              const IInventoryItem& item) const {
  const auto location = item.Location();
  if (!location || !item.Selected()) return false;
  // The selected cell is resolved to what lies in its slot now, so a selection whose slot has been
  // emptied highlights nothing.
  const auto lying = ItemAt(model, *location);
  return lying && lying->TypeId == _itemLocation->ItemTypeId;
}

bool IngredientViewModel::CanPutItem(const IItemLocation& from) const {
  if (!_itemLocation) return false;
  const auto guard = _modelService->ReadOrUseCurrent();
  if (!guard.Model()) return false;
  const auto item = ItemAt(*guard.Model(), from);
  return item && item->TypeId == _itemLocation->ItemTypeId;
}

bool IngredientViewModel::FindItemLocation(const IGameplayModelReadonly& model) {
  const auto storage = _itemLocation->Storage(model);
  const Stack stack = storage ? FirstStack(*storage, _itemLocation->ItemTypeId) : Stack{};
  if (!stack.slot) return false;
  _itemLocation->SetIndex(stack.slot->Index);
  return true;
}

bool IngredientViewModel::FindItemLocation() {
  const auto guard = _modelService->ReadOrUseCurrent();
  return guard.Model() && FindItemLocation(*guard.Model());
}

void IngredientViewModel::OnClick(bool isSelected) {
  const auto behaviour = _itemLocation ? _itemLocation->MovingBehaviour() : nullptr;
  if (!behaviour) return;
  if (!FindItemLocation()) {
    SetSelected(false);
    behaviour->OnItemSelected(nullptr);
    return;
  }
  // The selection is set before the behaviour is told, because the cell passes itself and its
  // Selected() is read from there. A second tap with isSelected true clears the selection but
  // still passes the cell, so a receiver has to check Selected() and not just for null.
  SetSelected(isSelected && !IsSelected.Value());
  Index.Set(_itemLocation->Index());
  auto self = std::dynamic_pointer_cast<IInventoryItem>(shared_from_this());
  behaviour->OnItemSelected(isSelected ? self : nullptr);
}

void IngredientViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (behaviour && CanPutItem(*from)) behaviour->MoveItem(from);
}

void IngredientViewModel::OnDoubleClick() {
  const auto behaviour = _itemLocation ? _itemLocation->MovingBehaviour() : nullptr;
  if (!behaviour || !FindItemLocation()) return;
  // FindItemLocation has just pointed the record at the first stack, so the record itself serves
  // as the source of the move.
  behaviour->MoveItem(_itemLocation);
  SetSelected(false);
}

void IngredientViewModel::OnDisabled() {
  BaseInteractableItemViewModel::OnDisabled();
  SetSelected(false);
  IsHighlight.Set(false);
}

}  // namespace game
