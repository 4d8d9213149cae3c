/*
 * Fills the build HUD's cells from the gameplay model. Set stores a record and runs the same
 * Refresh that later model changes run, so a cell is complete as soon as it is filled. The plain
 * cell derives price, placeability and selection from its type and the current scene; the
 * craft-time cell adds progress from the item's reservations, and the resource cell counts one
 * item type across the carried storages. Each kind remembers the backpack it subscribed to, so
 * that a change of backpack leads to a new subscription.
 */
#include "game/view_models/modules/build/build_item_view_model.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/build/build_reads.h"
#include "game/view_models/modules/inventory/carried_storages.h"

namespace game {
namespace {

// Null without a player. The result goes unchecked to WornBackpackId, so code that dereferences it
// has to test it first.
const IInventoryWrapperReadonly* CarriedInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

}  // namespace

void BuildItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                             const BuildItemParams& value) {
  _params = value;
  Refresh(guard);
}

// A cell without a callback stays unselected. The callback is copied before the call because the
// owner's handler may refill the list and replace _params, which would destroy the function while
// it runs. The flag is set first so that the handler already finds this cell selected.
void BuildItemViewModel::OnClick() {
  if (!_params.OnClick) return;
  IsSelected.Set(true);
  const auto onClick = _params.OnClick;
  onClick(WeakFrom(this).lock());
}

void BuildItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  // Cleared first, so that without a player no id of an earlier backpack remains to be compared in
  // Refresh.
  _backpackId.reset();
  if (const auto* inventory = CarriedInventory(*guard.Model())) {
    _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
  }
}

void BuildItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scenes = PlayerScenes(model);
  const auto* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return;
  // The subscription belongs to the backpack worn at Subscribe time, so another one needs a new
  // subscription. Set can refresh a cell that is not enabled, when the recorded id says nothing
  // about a live subscription.
  if (Enabled() && WornBackpackId(CarriedInventory(model)) != _backpackId) {
    MarkAsDirtyAndResubscribe();
  }
  const std::optional<int32_t> targetId = scene->BuildTargetId();
  Type.Set(_params.Type);
  Skin.Set(SceneObjectGraphicSkinInfo(_params.Type, 1));
  const auto type = AsType(static_cast<SceneObjectTypeId>(_params.Type), *StaticDataService);
  const auto& saleable = type ? type->SaleableInfo : nullptr;
  const auto& price = saleable ? saleable->IngredientsInfo : nullptr;
  static const std::vector<IngredientTypeInfo> kNone;
  // A type without a price gets an empty list, which removes the ingredients a previous record
  // left behind.
  core::CollectionSetterExtensions::Set(Price,
                                        price && price->Ingredients ? *price->Ingredients : kNone);
  CanBuild.Set(type != nullptr && scene->CanPlace(*type));
  // CanBuild must be set before this line, which reads it. With target 12 the cell of TargetId 12
  // is selected and the others are not. With no target, a clicked cell stays selected only while
  // it cannot be built, so that the HUD can still refer to it; a buildable cell loses the mark.
  IsSelected.Set((targetId && *targetId == _params.TargetId) ||
                 (!targetId && !CanBuild.Value() && IsSelected.Value()));
  Available.Set(IsBuildingAvailable(model));
}

// The restriction applies to facade parts alone: other types, unknown types and static data
// without a required building all count as available. Once a building is required, a missing
// sector means not available, and any level of that building satisfies it.
bool BuildItemViewModel::IsBuildingAvailable(const IGameplayModelReadonly& model) const {
  const auto type = AsType(static_cast<SceneObjectTypeId>(_params.Type), *StaticDataService);
  if (!type || !type->IsFacadePart()) return true;
  const auto statics = StaticDataService->Data();
  const auto required = statics && statics->UserScene
                            ? statics->UserScene->RequiredBuildingForFacadeParts
                            : std::nullopt;
  if (!required) return true;
  const auto* scenes = PlayerScenes(model);
  const auto* sector = scenes ? scenes->Sector() : nullptr;
  return sector != nullptr && sector->ContainsAnyLevelOf(*required);
}

// A missing link anywhere from the player to the storage gives null, which RefreshCraftTime
// handles like an item that has gone.
std::shared_ptr<InventoryItem> BuildItemViewModelWithCraftTime::FindItem(
    const IGameplayModelReadonly& model) const {
  const auto* scenes = PlayerScenes(model);
  const auto* sector = scenes ? scenes->Sector() : nullptr;
  const auto* inventory = sector ? sector->Inventory() : nullptr;
  const auto storage = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
  return storage ? storage->Items().One(TargetId()) : nullptr;
}

void BuildItemViewModelWithCraftTime::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BuildItemViewModel::Refresh(guard);
  const auto item = FindItem(*guard.Model());
  if (item) {
    const auto statics = StaticDataService->Data();
    double seconds = 0;
    if (statics && statics->Crafting && statics->Crafting->Recipes) {
      for (const auto& recipe : *statics->Crafting->Recipes) {
        // The first recipe that makes the item's type gives the full duration; without one the
        // duration is 0.
        if (recipe && recipe->ProductId == static_cast<int32_t>(item->TypeId)) {
          seconds = recipe->ConstructionSeconds;
          break;
        }
      }
    }
    MaxCraftTime.Set(seconds);
  }
  // Called for a null item too, since that path clears the progress fields.
  RefreshCraftTime(guard, item);
}

// Looks the item up again instead of keeping it, because it may have left the storage since the
// last refresh. The recipe search is not repeated: the maximum changes here only when the item is
// gone.
void BuildItemViewModelWithCraftTime::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  RefreshCraftTime(guard, FindItem(*guard.Model()));
}

void BuildItemViewModelWithCraftTime::RefreshCraftTime(core::GuardRef<IGameplayModelReadonly> guard,
                                                       const std::shared_ptr<InventoryItem>& item) {
  if (!item) {
    MaxCraftTime.Set(0);
    CurrentCraftTime.Set(0);
    CraftInProgress.Set(false);
    return;
  }
  if (const auto order = GetCraftingOrder(*guard.Model(), *item)) {
    CraftInProgress.Set(true);
    CurrentCraftTime.Set(order->ProcessedSeconds);
    // Normalized refreshes are wanted only while an order runs; the path without an order switches
    // them off again.
    Subscriber.EnableOnNormalized(guard);
    return;
  }
  Subscriber.DisableOnNormalized();
  CurrentCraftTime.Set(0);
  CraftInProgress.Set(false);
}

std::shared_ptr<CraftingOrder> BuildItemViewModelWithCraftTime::GetCraftingOrder(
    const IGameplayModelReadonly& model, const InventoryItem& item) {
  if (!item.CraftingInfo || !item.CraftingInfo->Reservations) return nullptr;
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  if (!crafting) return nullptr;
  std::shared_ptr<CraftingOrder> best;
  for (const auto& reservation : *item.CraftingInfo->Reservations) {
    if (!reservation) continue;
    auto order = crafting->Order(reservation->OrderId);
    // The strict comparison keeps the first of equals: with 30, 45 and 45 processed seconds the
    // second order replaces the first and the third changes nothing.
    if (order && (!best || order->ProcessedSeconds > best->ProcessedSeconds)) {
      best = std::move(order);
    }
  }
  return best;
}

void RequiredResourcesViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const int32_t& itemTypeId) {
  // Refresh updates the count but leaves IsEnoughResource alone, so the value set here stands
  // until the owner changes it.
  InventoryItemTypeId->Set(itemTypeId);
  IsEnoughResource.Set(true);
  Refresh(guard);
}

void RequiredResourcesViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  _backpackId.reset();
  const auto* inventory = CarriedInventory(*guard.Model());
  if (!inventory) return;
  if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
  if (const auto backpack = inventory->Backpack()) {
    subscriber.Enable(backpack->OnChanged);
    _backpackId = backpack->Id();
  }
}

void RequiredResourcesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* inventory = CarriedInventory(*guard.Model());
  if (Enabled() && WornBackpackId(inventory) != _backpackId) MarkAsDirtyAndResubscribe();
  const auto type = static_cast<game::InventoryItemTypeId>(InventoryItemTypeId->Value());
  // Without an inventory the count falls to 0 instead of keeping its old value.
  int64_t count = 0;
  if (inventory) {
    if (const auto backpack = inventory->Backpack()) count += backpack->Items().CountOf(type);
    if (const auto pockets = inventory->Pockets()) count += pockets->Items().CountOf(type);
  }
  // The sum is 64-bit and capped: two holdings of 1,500,000,000 show as 2,147,483,647 and do not
  // wrap to a negative number.
  ItemCount.Set(static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
}

}  // namespace game
