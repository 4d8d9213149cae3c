/*
 * Guards the storage of an iterative workstation: items go in as upgrade ingredients and do not
 * come out by a move. Validate holds all the rules and runs them in order: current scene, source
 * owner, target owner, ingredient, count. WorkstationIngredient supplies the price line that the
 * last two tests use. Nothing is stored between calls.
 */
#include "game/models/gameplay/modules/inventory/reactors/iterative_workstation_movement_reactor.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kWorkstationInvalidSlot = static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot);

// The ingredient of the object type's upgrade price of the item type; null when there is none.
const IngredientTypeInfo* WorkstationIngredient(const SceneObjectType* type,
                                                InventoryItemTypeId itemType) {
  // Every link of the price chain may be absent, and a type without an upgrade price then accepts
  // no item.
  if (!type || !type->SaleableInfo || !type->SaleableInfo->UpgradeInfo ||
      !type->SaleableInfo->UpgradeInfo->IngredientsInfo ||
      !type->SaleableInfo->UpgradeInfo->IngredientsInfo->Ingredients) {
    return nullptr;
  }
  for (const auto& ingredient : *type->SaleableInfo->UpgradeInfo->IngredientsInfo->Ingredients) {
    // The result points into the type's own list, so the caller must hold the type for as long as
    // it uses the ingredient.
    if (ingredient.ItemTypeId == static_cast<int32_t>(itemType)) return &ingredient;
  }
  return nullptr;
}

}  // namespace

void IterativeWorkstationMovementReactor::Validate(const MoveRoute& route, int32_t count,
                                                   base::DateTime /*now*/) const {
  const SpUserWrapper& user = _model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes || !scenes->Current()) return;
  const MoveRouteSlice from = route.From(_model);
  const MoveRouteSlice to = route.To(_model);
  // The source is tested before the target, so shifting items between two slots of the same
  // workstation is refused as well.
  if (const auto fromObject = from.SceneObject(user);
      fromObject && fromObject->IsIterativeWorkstation()) {
    throw core::LogicException(kWorkstationInvalidSlot, "Cannot move from iterative workstation.");
  }
  const auto toObject = to.SceneObject(user);
  if (!toObject || !toObject->IsIterativeWorkstation()) return;
  const std::shared_ptr<InventoryItem> fromItem = from.Storage().Items().OneAt(route.FromIndex);
  const std::shared_ptr<const StaticData> data = _static ? _static->Data() : nullptr;
  // Reached only when the target is a workstation, so other moves do not depend on the static data
  // being loaded.
  if (!data) throw base::InvalidOperationException("Workstations need the static data.");
  const auto type = toObject->Type(*data);
  // An empty source slot gives no ingredient and gets the same refusal as an unsuitable item,
  // which also protects the item access further down.
  const IngredientTypeInfo* ingredient =
      fromItem ? WorkstationIngredient(type.get(), fromItem->TypeId) : nullptr;
  if (!ingredient) {
    throw core::LogicException(kWorkstationInvalidSlot, "Cannot put the item to workstation.");
  }
  const int64_t stored = to.Storage().Items().CountOf(fromItem->TypeId);
  // With a price of 10 and 8 units stored, moving 2 passes and moving 3 makes 11 and is refused.
  // The addition is done in 64 bits so that it cannot overflow.
  if (ingredient->Count < static_cast<int64_t>(count) + stored) {
    throw core::LogicException(kWorkstationInvalidSlot, "Too many ingredients supplied.");
  }
}

}  // namespace game
