/*
 * Keeps one ingredient of a price and writes the count, icon, name and sufficiency from it at each
 * refresh. Set stores the value and marks the line dirty; Subscribe records which backpack is
 * followed, and Refresh compares that with the one worn now.
 */
#include "game/view_models/modules/inventory/ingredient_price.h"

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/inventory/carried_storages.h"

namespace game {
namespace {

const IInventoryWrapperReadonly* PlayerInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

}  // namespace

void IngredientPrice::Set(const IngredientTypeInfo& value) {
  _price = value;
  MarkAsDirty();
}

void IngredientPrice::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                core::GuardRef<IGameplayModelReadonly> guard) {
  // Cleared first, so that a model without a user or container leaves no id, which is also what
  // WornBackpackId answers for it. An id left over would ask for a new subscription at each
  // refresh.
  _backpackId.reset();
  const auto* inventory = PlayerInventory(*guard.Model());
  if (inventory) _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
}

void IngredientPrice::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* inventory = PlayerInventory(*guard.Model());
  // A backpack put on or taken off since the subscription: follow the one worn now.
  if (WornBackpackId(inventory) != _backpackId) MarkAsDirtyAndResubscribe();
  // Before the first Set there is nothing to pay, so the line reads 0 and sufficient.
  if (!_price) {
    Price.Set(0);
    PriceType->Set(0);
    TypeName.Set(std::nullopt);
    IsSufficient.Set(true);
    return;
  }
  Price.Set(_price->Count);
  PriceType->Set(_price->ItemTypeId);
  const auto statics = _staticData->Data();
  const auto type =
      statics && statics->Inventory
          ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(_price->ItemTypeId))
          : nullptr;
  if (type) {
    TypeName.SetLocalizedValue(LocalizedText::ToText(type->Name));
  } else {
    TypeName.Set(std::nullopt);
  }
  // Without a container or carried storage the price is not covered, even when its count is 0.
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  IsSufficient.Set(carried != nullptr && carried->CanWithdraw(*_price));
}

}  // namespace game
