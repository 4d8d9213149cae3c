/*
 * Reads what the upgrade panels need to know about a building from the game model, changing
 * nothing. ReadSceneBuilding gathers the object, its static type and its storage;
 * UpgradeIngredients then takes the requirements from that type, and UpgradeSupplied counts what
 * the storage already holds towards them. ModelTime stands apart and gives the clock for upgrade
 * progress. Missing parts come back as null, zero or a default value.
 */
#include "game/view_models/modules/crafting/upgrade_row.h"

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// Fills the result step by step and returns early, so a set type implies a set object, while the
// storage may be null even when both are set.
SceneBuilding ReadSceneBuilding(const IGameplayModelReadonly& model,
                                const IStaticDataService& statics, int32_t objectId) {
  SceneBuilding building;
  if (!model.HasUser()) return building;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return building;
  building.object = scene->Object(objectId);
  if (!building.object) return building;
  building.type = AsType(building.object->TypeId, statics);
  if (const auto* inventory = scene->Inventory()) {
    building.containerId = inventory->Id();
    building.storage = inventory->Storage(building.object.get());
  }
  return building;
}

int64_t UpgradeSupplied(const InventoryStorageWrapperReadonly& storage, InventoryItemTypeId type) {
  int64_t sum = 0;
  for (const auto& slot : storage.Slots().Of(SlotTypeId::Upgrade, type)) {
    // An Upgrade slot whose item is not found adds nothing; the sum is 64-bit so that several
    // large stacks do not overflow it.
    if (const auto item = storage.Items().One(slot->ItemId)) sum += item->Count();
  }
  return sum;
}

// The pointer leads into data held by the given type, so the caller must keep that type alive
// while using it.
const std::vector<IngredientTypeInfo>* UpgradeIngredients(const SceneObjectType& type) {
  const auto& saleable = type.SaleableInfo;
  if (!saleable || !saleable->UpgradeInfo || !saleable->UpgradeInfo->IngredientsInfo) {
    return nullptr;
  }
  const auto& ingredients = saleable->UpgradeInfo->IngredientsInfo->Ingredients;
  return ingredients ? &*ingredients : nullptr;
}

base::DateTime ModelTime(const IGameplayModelReadonly& model) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  return normalization ? normalization->Time() : base::DateTime();
}

}  // namespace game
