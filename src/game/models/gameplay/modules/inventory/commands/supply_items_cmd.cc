/*
 * Plans and starts the item moves that bring a scene object's storage up to its required counts.
 * Start takes the edit guard and calls Plan, which resolves a SupplyRoute, lets the variant's
 * Validate refuse the object, asks its RequiredItems for a count per item type and has Move cover
 * each shortage. RequiredItems relies on checks made in Validate, so a variant's two overrides
 * must be changed together.
 */
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/planned_moves.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kSupplyTypeMismatch =
    static_cast<int32_t>(ErrorCodes::Generic_ObjectTypeMismatch);
constexpr int32_t kSupplyInvalidState =
    static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState);

// Gives null while there is no static data, so the Validate overrides test the result before they
// read from it.
std::shared_ptr<const SceneObjectType> SuppliedType(const IStaticDataService& service,
                                                    const SceneObject& so) {
  const auto data = service.Data();
  return data ? so.Type(*data) : nullptr;
}

// The returned price is owned by the type, so the caller has to keep the type alive while reading
// it.
const IngredientsTypeInfo* UpgradePriceOf(const SceneObjectType* type) {
  if (!type || !type->SaleableInfo || !type->SaleableInfo->UpgradeInfo) return nullptr;
  return type->SaleableInfo->UpgradeInfo->IngredientsInfo.get();
}

// Asks for the upgrade record alone, not for its ingredients. An upgrade without an ingredient
// list passes, and CountsOf then turns the null price into no requirements, so no move is planned.
bool HasUpgradePrice(const SceneObjectType* type) {
  return type && type->SaleableInfo && type->SaleableInfo->UpgradeInfo;
}

}  // namespace

SupplyItemsCmd& SupplyItemsCmd::SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
  _playerPlace = std::move(place);
  return *this;
}

SupplyItemsCmd::Requirements SupplyItemsCmd::CountsOf(const IngredientsTypeInfo* price) {
  Requirements counts;
  if (!price || !price->Ingredients) return counts;
  for (const IngredientTypeInfo& ingredient : *price->Ingredients) {
    counts.Set(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId), ingredient.Count);
  }
  return counts;
}

// Walks the source's slots and takes from each stack of the type what is still needed. With 5
// remaining and stacks of 3 and 4, it asks for 3, then for 2, and returns 0.
int32_t SupplyItemsCmd::Move(Moves& commands, InventoryItemTypeId type, int32_t remains,
                             const InventoryStorageWrapper* from,
                             MovementSimulationReadonly& to) const {
  // The count is negative when the storage already holds more than required: 12 held of 10 gives
  // -2, which comes back unchanged with nothing planned.
  if (!from || remains <= 0) return remains;
  std::vector<MovementSimulationReadonly*> target{&to};
  for (const auto& slot : from->Slots().All()) {
    if (remains < 1) break;
    const auto item = from->Items().OneAt(slot.get());
    if (!item || item->TypeId != type) continue;
    const int32_t n = std::min(remains, item->Count());
    // One stack can yield several moves, since the plan may spread its units over more than one
    // target slot.
    auto planned = from->Move(*item, n, target, TargetSlots());
    commands.insert(commands.end(), planned.begin(), planned.end());
    remains -= n;
  }
  return remains;
}

// Scene is a raw pointer into the model, so a route should be used only under the guard it was
// resolved in. A model without the player's container or scenes throws InvalidOperationException,
// unlike the lookups that depend on the given object.
SupplyRoute SupplyRoute::Of(IGameplayModel& model, int32_t sceneObjectId) {
  SpUserWrapper& user = model.User();
  SpInventoryWrapper* own = user.Inventory();
  if (!own) throw base::InvalidOperationException("The player's model has no container.");
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  SupplyRoute route;
  route.Pockets = own->Pockets();
  route.Backpack = own->Backpack();
  route.Scene = &scenes->CurrentRequired();
  route.Object = route.Scene->RequiredObject(sceneObjectId);
  InventoryWrapper* container = route.Scene->Inventory();
  if (!container) throw core::LogicException("Scene '{0}' has no container.", route.Scene->Id());
  route.Storage = container->RequiredStorage(route.Object.get());
  return route;
}

SupplyItemsCmd::Moves SupplyItemsCmd::Plan(IGameplayModel& model) {
  const SupplyRoute route = SupplyRoute::Of(model, _sceneObjectId);
  // Has to run before RequiredItems, whose overrides read the recipe or the key list without
  // testing for null.
  Validate(*route.Object, *route.Storage);
  const Requirements required = RequiredItems(*route.Scene, *route.Object);
  // Shared by all the required types: with a fresh simulation for each, two types could be planned
  // into the same free slot.
  MovementSimulationReadonly simulation = std::as_const(*route.Storage).AsSimulation();
  Moves commands;
  for (const auto& [type, count] : required) {
    // Counts what lies in the target slots alone. With 10 required, 4 there and 3 in the pockets,
    // 6 are missing, the pockets bring that down to 3 and the backpack is asked for 3.
    int32_t remains = count - route.Storage->Items().CountOf(type, TargetSlots());
    remains = Move(commands, type, remains, route.Pockets.get(), simulation);
    // The result is dropped on purpose of the flow: a shortage that remains is no error, and the
    // moves found so far still go ahead.
    Move(commands, type, remains, route.Backpack.get(), simulation);
  }
  return commands;
}

void SupplyItemsCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = Guards->EditOrUseCurrent();
    StartPlannedMoves(Plan(*guard.Model()), _playerPlace);
  }
  // Reached only if planning and starting the moves did not throw. The guard's scope has ended by
  // now, so the notifications are sent after it.
  Notifier().OnOk();
  Notifier().OnFinished();
}

void SupplyItemsForBenchCmd::Validate(const SceneObject& so,
                                      const InventoryStorageWrapperReadonly& /*storage*/) {
  if (!so.IsBench())
    throw core::LogicException(kSupplyTypeMismatch, "Specified object is not a bench.");
  const auto data = Static->Data();
  // BuildingInfo and BenchInfo are read without a null test on the strength of the IsBench check
  // above.
  if (!data || !so.BuildingInfo->BenchInfo->Recipe(*data)) {
    throw core::LogicException(kSupplyInvalidState, "Bench has no selected recipe.");
  }
}

SupplyItemsCmd::Requirements SupplyItemsForBenchCmd::RequiredItems(SpSceneWrapper& scene,
                                                                   const SceneObject& so) {
  const auto data = Static->Data();
  const auto recipe = so.BuildingInfo->BenchInfo->Recipe(*data);
  // The storage is needed for its type, because the largest stack of an item depends on where it
  // lies.
  const auto storage = scene.Inventory()->RequiredStorage(&so);
  Requirements counts;
  if (!recipe->Price.Ingredients) return counts;
  for (const IngredientTypeInfo& ingredient : *recipe->Price.Ingredients) {
    const auto typeId = static_cast<InventoryItemTypeId>(ingredient.ItemTypeId);
    const auto type = RequiredType(typeId, *Static);
    // The recipe's own count is not used, only its item types. If a recipe needs 2 of an item that
    // stacks to 20 here, 20 are required; an item without StorableInfo counts as 1.
    const int32_t stack =
        type->StorableInfo ? type->StorableInfo->MaxStackSizeIn(&storage->Type()) : 1;
    counts.Set(typeId, stack);
  }
  return counts;
}

void SupplyItemsForUpgradeCmd::Validate(const SceneObject& so,
                                        const InventoryStorageWrapperReadonly& storage) {
  const auto type = SuppliedType(*Static, so);
  if (!HasUpgradePrice(type.get())) {
    throw core::LogicException(kSupplyInvalidState, "{0} doesn't have upgrade price.", so.TypeId);
  }
  const auto& ranges = storage.Type().Slots;
  // A range of the Upgrade type that has no slots does not count, as nothing could be put there.
  const bool upgradeSlots = std::any_of(ranges.begin(), ranges.end(), [](const SlotRange& range) {
    return range.Type == SlotTypeId::Upgrade && range.Size() > 0;
  });
  if (!upgradeSlots) {
    throw core::LogicException(kSupplyInvalidState, "{0} doesn't have storage with {1} slots.",
                               so.TypeId, SlotTypeId::Upgrade);
  }
}

SupplyItemsCmd::Requirements SupplyItemsForUpgradeCmd::RequiredItems(SpSceneWrapper& /*scene*/,
                                                                     const SceneObject& so) {
  // The temporary type lives to the end of this statement, which keeps the price valid while
  // CountsOf copies the counts out of it.
  return CountsOf(UpgradePriceOf(SuppliedType(*Static, so).get()));
}

void SupplyItemsForWorkstationCmd::Validate(const SceneObject& so,
                                            const InventoryStorageWrapperReadonly& /*storage*/) {
  const auto type = SuppliedType(*Static, so);
  if (!type || !type->IsIterativeWorkstation()) {
    throw core::LogicException(kSupplyTypeMismatch, "Specified object is not a workstation.");
  }
  // Refused with the mismatch code, while the upgrade variant reports a missing price as an
  // invalid state.
  if (!HasUpgradePrice(type.get())) {
    throw core::LogicException(kSupplyTypeMismatch, "Object cannot be upgraded.");
  }
}

SupplyItemsCmd::Requirements SupplyItemsForWorkstationCmd::RequiredItems(SpSceneWrapper& /*scene*/,
                                                                         const SceneObject& so) {
  return CountsOf(UpgradePriceOf(SuppliedType(*Static, so).get()));
}

void SupplyKeysForTreasureCmd::Validate(const SceneObject& so,
                                        const InventoryStorageWrapperReadonly& /*storage*/) {
  if (!so.IsTreasure()) {
    throw core::LogicException(kSupplyTypeMismatch, "Specified object is not a treasure.");
  }
  // Must follow the IsTreasure check, since TreasureInfo is read without a null test.
  if (so.TreasureInfo->IsOpened) {
    throw core::LogicException(kSupplyInvalidState, "Treasure is already opened.");
  }
  const auto type = SuppliedType(*Static, so);
  // A missing key list is refused here, so RequiredItems can go through it directly.
  if (!type || !type->TreasureInfo || !type->TreasureInfo->RequiredKeys) {
    throw core::LogicException(kSupplyTypeMismatch, "Specified treasure does not require keys.");
  }
}

SupplyItemsCmd::Requirements SupplyKeysForTreasureCmd::RequiredItems(SpSceneWrapper& /*scene*/,
                                                                     const SceneObject& so) {
  Requirements counts;
  for (const RequiredKeyInfo& key : *SuppliedType(*Static, so)->TreasureInfo->RequiredKeys) {
    // Keys become ordinary item types, so Plan counts and moves them like any other item.
    counts.Set(static_cast<InventoryItemTypeId>(key.TypeId), key.Count);
  }
  return counts;
}

}  // namespace game
