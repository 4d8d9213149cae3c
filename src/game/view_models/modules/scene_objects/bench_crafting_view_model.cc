/*
 * Publishes what a crafting bench in the scene is making. Set stores the bench and marks the view
 * model dirty; Refresh then takes the recipe from the static data, the order from the crafting
 * wrapper and the finished items from the bench's storage. When the recipe or the crafting wrapper
 * is not there, Reset zeroes the published values, so nothing of an earlier bench stays on show.
 */
#include "game/view_models/modules/scene_objects/bench_crafting_view_model.h"

#include <cstdint>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

// The count of the item in the first crafting slot of the bench's storage in the current scene.
int32_t CraftedCount(const IGameplayModelReadonly& model, const SceneObject& bench) {
  // The user is read without a HasUser test, so the caller must have one; Refresh gets here only
  // with a crafting wrapper, which implies a user. The bench holds just a storage id, and the
  // storage itself is found in the scene's inventory. A missing scene, storage or item counts as
  // 0.
  const auto* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene || !scene->Inventory() || !bench.StorageInfo) return 0;
  const auto storage = scene->Inventory()->Storage(bench.StorageInfo->StorageId);
  if (!storage) return 0;
  const auto item = storage->Items().OneAt(SlotTypeId::Crafting);
  return item ? item->Count() : 0;
}

}  // namespace

void BenchCraftingViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                 const std::shared_ptr<SceneObject>& sceneObject) {
  SceneObjectRef = core::ModelRef<SceneObject>(guard, sceneObject);
  // The properties keep their old values until the next Refresh.
  MarkAsDirty();
}

void BenchCraftingViewModel::Reset() {
  InProgress.Set(false);
  ProductTypeId.Set(0);
  CraftedItemsCount.Set(0);
  InProgresItemsCount.Set(0);
  MaxItemsCount.Set(0);
  RandomSeed.Set(0);
}

void BenchCraftingViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr) {
    subscriber.Enable(crafting->OnChanged);
  }
}

void BenchCraftingViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The conditional makes a temporary shared pointer, which the const reference keeps alive to the
  // end of the method. The raw bench pointer below points into that object and depends on it.
  const std::shared_ptr<SceneObject>& object =
      SceneObjectRef.IsNull() ? nullptr : SceneObjectRef.Get(guard);
  const BenchObjectInfo* bench =
      object && object->BuildingInfo ? object->BuildingInfo->BenchInfo.get() : nullptr;
  const auto data = StaticDataService->Data();
  const auto recipe = bench && data ? bench->Recipe(*data) : nullptr;
  const CraftingWrapperReadonly* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  // A recipe implies the object, its bench and the static data, and a crafting wrapper implies a
  // user, so the code below uses them without further tests.
  if (!recipe || !crafting) {
    Reset();
    return;
  }
  const auto order = bench->HasOrder() ? crafting->Order(bench->OrderId) : nullptr;
  // The order can be null even when the bench names one; that counts as not in progress.
  InProgress.Set(order && order->State == OrderState::Active);
  ProductTypeId.Set(recipe->ProductId);
  CraftedItemsCount.Set(CraftedCount(model, *object));
  int32_t inProgress = 0;
  // Depends on the bench having an order, not on the order being active. The pending iterations
  // come on top of the current one: a recipe count of 5 gives 5 with none pending and 5 * 3 = 15
  // with two.
  if (bench->HasOrder()) {
    const int32_t further = crafting->PendingIterationsCount(*object);
    inProgress = further < 1 ? recipe->Count : WrappingMul(recipe->Count, WrappingAdd(further, 1));
  }
  InProgresItemsCount.Set(inProgress);
  const auto productType = AsType(static_cast<InventoryItemTypeId>(recipe->ProductId), *data);
  // A product without a known type or storable info is taken to stack to 1, unlike the 0 that
  // Reset sets.
  MaxItemsCount.Set(
      productType && productType->StorableInfo ? productType->StorableInfo->MaxStackSize : 1);
  // The same bench and recipe give the same seed at each refresh, while two benches with the same
  // recipe differ by their ids: product 40 on object 7 gives 47, on object 8 it gives 48.
  RandomSeed.Set(WrappingAdd(recipe->ProductId, object->Id));
}

}  // namespace game
