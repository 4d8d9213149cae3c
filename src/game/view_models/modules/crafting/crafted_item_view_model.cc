/*
 * Turns a bench's output slot and its crafting order into display properties. Set stores the
 * record and, when it names a bench and a model is present, runs UpdateItem, which fills the
 * counts and texts and calls UpdateCraftTime for the timing. The public UpdateCraftTime can then
 * run alone to move the times without rereading the slot. Both paths look the bench up in the
 * current scene, and a missing user, scene, bench or crafting wrapper is treated as having no
 * order.
 */
#include "game/view_models/modules/crafting/crafted_item_view_model.h"

#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

void CraftedItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                               const std::shared_ptr<InventoryParams>& value) {
  BaseInteractableItemViewModel::Set(guard, value);
  if (value && value->SceneObjectId && guard.Model()) {
    UpdateItem(*guard.Model());
  } else {
    IsEmpty.Set(true);
  }
}

void CraftedItemViewModel::UpdateCraftTime(const core::GuardRef<IGameplayModelReadonly>& guard) {
  if (guard.Model()) UpdateCraftTime(*guard.Model());
}

std::shared_ptr<const ItemRecipe> CraftedItemViewModel::Recipe(
    std::optional<ItemRecipeId> id) const {
  const auto statics = _staticData->Data();
  return statics && statics->Crafting ? statics->Crafting->Recipe(id) : nullptr;
}

std::shared_ptr<SceneObject> CraftedItemViewModel::Bench(
    const IGameplayModelReadonly& model) const {
  if (!_itemLocation || !_itemLocation->SceneObjectId || !model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(*_itemLocation->SceneObjectId) : nullptr;
}

// Dereferences the stored record without a check, so it must run only after Set has found the
// value and its SceneObjectId present.
void CraftedItemViewModel::UpdateItem(const IGameplayModelReadonly& model) {
  const InventoryParams& params = *_itemLocation;
  const auto storage = params.Storage(model);
  const auto slot = storage ? storage->Slots().One(params.Index()) : nullptr;
  const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;
  if (!item) {
    // An emptied slot counts nothing, so the take text does not keep the taken count.
    Count.Set(0);
    IsEmpty.Set(true);
    CanTake.Set(false);
  } else {
    const int32_t count = item->Count();
    Count.Set(count);
    // An item that is still in the slot with a count of 0 shows as an empty cell too.
    IsEmpty.Set(count == 0);
    const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
    const auto pockets = inventory ? inventory->PocketsWithBackpack() : nullptr;
    CanTake.Set(count > 0 && pockets && pockets->CanPutAny(*item));
  }

  const auto recipe = Recipe(params.SelectedRecipeId);
  std::string productName;
  if (recipe) {
    const auto product = recipe->Product(*_staticData);
    productName = product ? CraftingCellText(*_localization, product->Name.get()) : "";
    ItemTypeId->Set(recipe->ProductId);
    // A recipe that yields 3 of a product named Plank shows "3x Plank"; a yield of 1 or less shows
    // the bare name.
    ItemName.Set(recipe->Count <= 1 ? productName
                                    : std::to_string(recipe->Count) + "x " + productName);
    TooltipDescription.Set(DescriptionTooltipData(
        productName, product ? CraftingCellText(*_localization, product->Description.get()) : ""));
  }

  UpdateCraftTime(model);

  // Reads back the value set above, which is 0 when the slot had no item.
  const int32_t count = Count.Value();
  const auto bench = Bench(model);
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  const auto order = bench && crafting ? crafting->Order(*bench) : nullptr;
  if (order) {
    const int32_t pending = crafting->PendingIterationsCount(*bench);
    // The running iteration is added to the pending ones: a yield of 2 with 3 pending gives 2 * 4
    // = 8, and with none pending 2. The cast widens before the multiplication, so a large product
    // does not overflow 32 bits.
    const int64_t total =
        static_cast<int64_t>(recipe ? recipe->Count : 0) * (pending <= 0 ? 1 : pending + 1);
    TakeCount.Set(_localization->LocalizeFormat(
        TakeKey, std::to_string(count) + "/" + std::to_string(total)));
    ItemCraftStatus.Set(_localization->LocalizeFormat(CraftStatusKey, productName, count, total));
    return;
  }
  TakeCount.Set(_localization->LocalizeFormat(TakeKey, count));
  std::shared_ptr<InventoryItem> crafted;
  if (storage) {
    // Without an order the status names whatever item lies in a crafting slot, not the selected
    // recipe's product. The first slot with an item ends the loop; if none has one, crafted stays
    // null and the status becomes empty.
    for (const auto& craftingSlot : storage->Slots().Of(SlotTypeId::Crafting)) {
      if ((crafted = storage->Items().One(craftingSlot->ItemId))) break;
    }
  }
  const auto craftedType = crafted ? AsType(crafted->TypeId, *_staticData) : nullptr;
  ItemCraftStatus.Set(crafted ? _localization->LocalizeFormat(
                                    CraftStatusKey,
                                    craftedType
                                        ? CraftingCellText(*_localization, craftedType->Name.get())
                                        : std::string(),
                                    count, count)
                              : std::string());
  // UpdateCraftTime leaves the maximum alone when there is no order, so it is cleared here.
  MaxCraftingTime.Set(0);
}

void CraftedItemViewModel::UpdateCraftTime(const IGameplayModelReadonly& model) {
  if (!_itemLocation || !_itemLocation->SceneObjectId) return;
  const auto bench = Bench(model);
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  const auto order = bench && crafting ? crafting->Order(*bench) : nullptr;
  const auto recipe = order ? Recipe(order->RecipeId) : nullptr;
  // A recipe is found only through an order, and an order only with a bench and a crafting
  // wrapper, so the pointers below need no checks of their own.
  if (recipe) {
    const double one = crafting->CraftingSeconds(*recipe, bench->Id);
    // The order's whole span covers finished, running and pending iterations. At 10 seconds each,
    // with 1 crafted, 2 pending and 4 seconds processed, the total is 10 * (2 + 1 + 1) = 40, the
    // elapsed time 4 + 10 = 14, and 26 seconds are left.
    const double total = one * (crafting->PendingIterationsCount(*bench) + order->CraftedCount + 1);
    const double elapsed = order->ProcessedSeconds + one * order->CraftedCount;
    CraftingTimeLeft.Set(
        _localization->LocalizeTime(total - elapsed, core::DateFormatSize::Two, true));
    MaxCraftingTime.Set(total);
    // An order in another state still shows its total and time left, but its current time is set
    // to 0 and it does not count as in progress.
    if (order->State == OrderState::Active) {
      CurrentCraftingTime.Set(elapsed);
      CraftInProgress.Set(true);
      return;
    }
    CurrentCraftingTime.Set(0);
  }
  CraftInProgress.Set(false);
}

}  // namespace game
