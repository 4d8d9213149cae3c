/*
 * Applies food to the user's model: it finds the modules, the item and the hero's level row,
 * changes the hero, then takes the units and places the residue. Each recovery has its own time,
 * and a time of zero selects the instant form; only health has a timed form here. The residue
 * comes after the subtraction, so that room freed by the food can serve it.
 */
#include "game/models/gameplay/modules/inventory/appliers/food_item_applier.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/comparable_extensions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

bool FoodItemApplier::Match(const InventoryItem& item, int32_t /*count*/) const {
  const auto type = TypeOf(item);
  return type && type->IsFood();
}

// Resolves the slot anew at each call, so it has to run before the units are subtracted.
const FoodTypeInfo& FoodItemApplier::FoodOf(const ItemApplyingState& state) const {
  InventoriesWrapper* inventories = _sharedModel.User().Inventories();
  if (!inventories) throw base::InvalidOperationException("The user's model has no containers.");
  const AddressedItem addressed = RequiredItem(*inventories, state);
  if (!Static) throw base::InvalidOperationException("No static data service.");
  const auto type = RequiredType(addressed.item->TypeId, *Static);
  if (!type->FoodInfo) throw core::LogicException("Item type '{0}' is no food.", type->Id);
  return *type->FoodInfo;  // the row lives as long as the static data set
}

void FoodItemApplier::Apply(base::DateTime /*time*/, const ItemApplyingState& state) {
  UserWrapper& user = _sharedModel.User();
  UserHeroWrapper* hero = user.Hero();
  EffectsWrapper* effects = user.Effects();
  InventoriesWrapper* inventories = user.Inventories();
  if (!hero || !effects || !inventories) {
    throw base::InvalidOperationException("The user's model has no hero, effects or containers.");
  }
  const AddressedItem addressed = RequiredItem(*inventories, state);
  const FoodTypeInfo& food = FoodOf(state);
  const std::shared_ptr<const UserHeroLevelInfo> level = hero->LevelInfo();
  // Checked before the hero is touched, although only the curse cap is read from the row: a throw
  // further down would leave the hero changed and the units not taken.
  if (!level) throw base::InvalidOperationException("The hero's level has no row.");
  const double n = state.Count;

  if (IsZero(food.HealthRecoverySeconds)) {
    // The amount is scaled by the count, then adjusted by the effect, then clamped. Two units of
    // 15 ask for 30; at health 80 of 100, with no effect on the amount, the hero gains 20.
    hero->RestoreHealth(food.HealthRecovery * n, &Effect::HealthRecovery);
  } else {
    // One regeneration of the food's power, whatever the count.
    effects->Apply(EffectTypeId::HealthRegen, food.HealthRecovery, food.HealthRecoveryTime());
  }
  if (IsZero(food.HungerRecoverySeconds)) {
    hero->RestoreHunger(food.HungerRecovery * n, &Effect::HungerRecovery);
  }
  if (IsZero(food.ThirstRecoverySeconds)) {
    hero->RestoreThirst(food.ThirstRecovery * n, &Effect::ThirstRecovery);
  }
  double curse = hero->Curse();
  if (IsZero(food.CurseRecoverySeconds)) {
    // SetCurse is a plain write, so the bounds are kept here. A negative recovery lowers the
    // curse: from 30, two units of -20 give -10, which becomes 0; a positive one stops at
    // MaxCurse.
    curse = Clamped(curse + food.CurseRecovery * n, 0.0, level->MaxCurse);
  }
  hero->SetCurse(curse);
  // The plain write above queues no event, so it is queued here, once all the hero's values are
  // final.
  hero->OnChanged().Enqueue();

  static_cast<void>(addressed.storage->Subtract(addressed.item, state.Count));
  TryRemainResidue(food, addressed.storage, state);
}

void FoodItemApplier::TryRemainResidue(const FoodTypeInfo& food,
                                       const std::shared_ptr<InventoryStorageWrapper>& used,
                                       const ItemApplyingState& state) {
  // The count plays no part from here on: eating 5 units leaves the same single residue as eating
  // 1.
  if (!food.Residue) return;
  const InventoryItemTypeId residue = *food.Residue;
  UserWrapper& user = _sharedModel.User();
  if (InventoryWrapper* own = user.Inventory()) {
    const std::shared_ptr<CompositeStorageWrapper> carried = own->PocketsWithBackpack();
    if (carried->CanPut(residue, 1)) {
      static_cast<void>(carried->Put(residue, 1));
      return;
    }
  }
  // Without scenes of this interface, or without a current scene, the workstation check is skipped
  // and the used storage is tried.
  const auto* scenes = dynamic_cast<const ISpScenesWrapperReadonly*>(user.Scenes());
  if (const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr) {
    const std::shared_ptr<SceneObject> owner =
        scenes->Object(*scene, state.InventoryId, state.StorageId);
    if (owner && (owner->IsBench() || owner->IsIterativeWorkstation())) return;
  }
  // Wrapping the single storage gives the same CanPut and Put pair as for the carried containers,
  // so the fit is tested before anything is put.
  CompositeStorageWrapper storage;
  storage.With(used);
  if (storage.CanPut(residue, 1)) static_cast<void>(storage.Put(residue, 1));
}

}  // namespace game
