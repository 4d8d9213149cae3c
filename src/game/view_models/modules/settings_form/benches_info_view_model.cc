/*
 * Fills one bench row and moves it between a settled status and following a running order. Set
 * stores the id and queues a refresh, which looks the bench up and passes it to GetBenchStatus.
 * That method turns on the normalization subscription for an active order, and RefreshOnNormalized
 * turns it off again once the order or the bench is gone.
 */
#include "game/view_models/modules/settings_form/benches_info_view_model.h"

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/settings_form/bench_result_slot.h"

namespace game {

void BenchesInfoViewModel::Set(const int32_t& benchId) {
  _benchId = benchId;
  // The sub-tab sets its rows at each of its refreshes: the bench may have changed.
  MarkAsDirty();
}

// The id is resolved afresh at each call and no object is kept, so a changed scene is noticed.
// Null also stands for no player or no current scene.
std::shared_ptr<SceneObject> BenchesInfoViewModel::Bench(
    const IGameplayModelReadonly& model) const {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(_benchId) : nullptr;
}

void BenchesInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto bench = Bench(*guard.Model());
  // Without a bench the properties keep their last values.
  if (!bench) return;
  const auto statics = _static->Data();
  const auto type = statics ? bench->Type(*statics) : nullptr;
  if (type) {
    if (type->InventoryRepresentationId) BenchIconIndex.Set(*type->InventoryRepresentationId);
    const auto name =
        type->DescriptionInfo ? LocalizedText::ToText(type->DescriptionInfo->Name) : std::nullopt;
    BenchName.Set(name ? _localization->Localize(*name) : std::string());
  }
  GetBenchStatus(guard, *bench);
}

// Expects a bench that Bench() has just found in the same model: this proves that the player and
// the current scene exist, so Scenes() is used here without a check.
void BenchesInfoViewModel::GetBenchStatus(core::GuardRef<IGameplayModelReadonly> guard,
                                          const SceneObject& bench) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scene = model.User().Scenes()->Current();
  const BenchResultSlot result = BenchResultSlotOf(model, bench, *_static);
  const BenchObjectInfo* info = bench.BuildingInfo ? bench.BuildingInfo->BenchInfo.get() : nullptr;
  if (result.Range && result.Storage) {
    auto params = std::make_shared<InventoryParams>();
    params->SetIndex(result.Range->Start)
        .SetStorageId(result.Storage->Id())
        .SetContainerId(scene && scene->Inventory() ? scene->Inventory()->Id() : 0);
    params->SceneObjectId = bench.Id;
    if (info) params->SelectedRecipeId = info->RecipeId;
    CraftedItem->Set(guard, params);
  }
  const auto order = BenchOrderOf(model, bench);
  if (order && order->State == OrderState::Active) {
    CraftingStatus.Set(Crafting);
    Subscriber.EnableOnNormalized(guard);
    // Called directly so that the crafting time shows at once and not only at the next tick. It
    // finds the order that was just read, so it does not come back into this method.
    RefreshOnNormalized(guard);
    return;
  }
  // Results count as collectable only once no order is left. No order and 3 items give Crafted; no
  // order and an empty slot give Other, and so does an order that is present but not Active,
  // whatever lies in the slot.
  CraftingStatus.Set(!order && result.Count && *result.Count >= 1 ? Crafted : Other);
}

void BenchesInfoViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto bench = Bench(*guard.Model());
  if (bench && BenchOrderOf(*guard.Model(), *bench)) {
    CraftedItem->UpdateCraftTime(guard);
    return;
  }
  // With the order gone, the status call below cannot subscribe again, so the cycle ends here.
  Subscriber.DisableOnNormalized();
  if (bench) GetBenchStatus(guard, *bench);
}

}  // namespace game
