/*
 * Turns an inventory item into an object of the current scene. An address is resolved to an item,
 * the item's type to its scene representation, and that representation decides whether the item
 * can be placed and what gets created. CanPlace and Validate only read the model and report
 * through their result, while Place changes it and throws on a missing item or representation.
 * Place calls neither of the other two, so a caller that wants their answers has to ask before it.
 * Its changes are gathered step by step into one undo state, which is handed back on success and
 * rolled back when a step throws.
 */
#include "game/models/gameplay/modules/inventory/placers/furniture_placer.h"

#include <exception>
#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/protocol/error_codes.h"

namespace game {

// Checked at each use, not at construction: a placer without the service can exist and fails at
// its first type lookup.
const IStaticDataService& ItemPlacer::StaticService() const {
  if (!Static) throw base::InvalidOperationException("Placers need the static data service.");
  return *Static;
}

// Every link of the chain may be null, and a null is passed down to the result, so a wrong
// container, a wrong storage and a free slot all look the same to the callers.
std::shared_ptr<InventoryItem> FurniturePlacer::ItemAt(const IGameplayModelReadonly& model,
                                                       const ItemStorageState& state) const {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  const IInventoryWrapperReadonly* container =
      inventories ? inventories->One(state.ContainerId) : nullptr;
  const auto storage = container ? container->Storage(state.StorageId) : nullptr;
  return storage ? storage->Items().OneAt(state.SlotIndex) : nullptr;
}

// Null stands both for an unknown type and for a type without a representation.
std::shared_ptr<const SceneObjectType> FurniturePlacer::RepresentationOf(
    const InventoryItem& item) const {
  const auto type = AsType(item.TypeId, StaticService());
  return type ? type->SceneRepresentation(StaticService()) : nullptr;
}

bool FurniturePlacer::CanPlace(const IGameplayModelReadonly& model,
                               const ItemStorageState& state) const {
  const std::shared_ptr<InventoryItem> item = ItemAt(model, state);
  const auto representation = item ? RepresentationOf(*item) : nullptr;
  return representation && representation->IsFurniture();
}

std::optional<core::LogicException> FurniturePlacer::Validate(const IGameplayModelReadonly& model,
                                                              const ItemStorageState& state,
                                                              const SceneObjectPlace& place) const {
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  // Current() is dereferenced below only because one of these two checks has found a current
  // scene. A player without scenes falls through to the scene error at the end.
  if (scenes && (scenes->IsSectorCurrent() || scenes->IsWizardCurrent())) {
    const std::shared_ptr<InventoryItem> item = ItemAt(model, state);
    const auto representation = item ? RepresentationOf(*item) : nullptr;
    if (!representation) {
      return core::LogicException("Item at slot with index '{0}' was not found.", state.SlotIndex);
    }
    return scenes->Current()->ValidatePlacement(*representation, place.X(), place.Y(), place.Angle);
  }
  return core::LogicException(
      static_cast<int32_t>(ErrorCodes::Scene_CanPlaceObjectOnlyInSectorOrWizard),
      "Can place furniture only in sector or wizard");
}

UndoStatePtr<IGameplayModel> FurniturePlacer::Place(IGameplayModel& model,
                                                    const ItemStorageState& state,
                                                    const SceneObjectPlace& place) {
  SpUserWrapper& user = model.User();
  SpInventoriesWrapper* inventories = user.Inventories();
  SpInventoryWrapper* container = inventories ? inventories->One(state.ContainerId) : nullptr;
  const auto storage = container ? container->Storage(state.StorageId) : nullptr;
  // This shared pointer keeps the item alive after the storage lets go of it: its flags and
  // spawner charges are still read after the removal.
  const std::shared_ptr<InventoryItem> item =
      storage ? storage->Items().OneAt(state.SlotIndex) : nullptr;
  if (!item) {
    throw core::LogicException("Item at slot with index '{0}' was not found.", state.SlotIndex);
  }
  const auto representation = RepresentationOf(*item);
  if (!representation) {
    throw core::LogicException("Item '{0}' has no scene representation.", item->TypeId);
  }
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  // Everything that can be refused by lookup is settled before the first change, so these throws
  // leave nothing to undo.
  SpSceneWrapper& scene = scenes->CurrentRequired();

  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // Must stand before the removal: if creating the object then throws, the item goes back to its
  // slot.
  UndoOnFailure rollback(undo, model);
  UndoState::SaveTo(UndoState::AsGameplay(storage->Remove(*item)), undo);
  std::shared_ptr<SceneObject> created;
  UndoState::SaveTo(
      UndoState::AsGameplay(scene.CreateObject(
          *representation, SceneObjectPlace::Create(place.X(), place.Y(), place.Angle), created)),
      undo);
  const SceneObjectTypeId typeId = representation->Id;
  // Freshly crafted furniture counts for the goals and returns here, so its spawner keeps the
  // charges it was created with.
  if (item->IsFreshlyCrafted) {
    // Without daily quests or challenges the tracking is skipped and the placement still succeeds.
    if (DailyQuestsWrapper* quests = user.DailyQuests()) {
      UndoState::SaveTo(quests->TrackBuiltFurniture(static_cast<int32_t>(typeId), 1), undo);
    }
    if (SpChallengesWrapper* challenges = user.Challenges()) {
      UndoState::SaveTo(
          challenges->Track([typeId](Tracking& tracking) { return tracking.Built(typeId); }), undo);
    }
    return undo;
  }
  if (item->Spawner && created && created->IsSpawner()) {
    SpawnerObjectInfo& spawner = *created->BuildingInfo->SpawnerInfo;
    const int32_t before = spawner.ChargesLeft;
    // For example, a spawner created with 5 charges from an item with 2 left continues with 2;
    // undoing sets 5 again. The undo step shares ownership of the object, so it can run however
    // late.
    spawner.ChargesLeft = item->Spawner->ChargesLeft;
    // The object is the scene's own; undoing the creation drops it afterwards.
    UndoState::SaveTo(UndoState::Gameplay([created, before] {
                        created->BuildingInfo->SpawnerInfo->ChargesLeft = before;
                      }),
                      undo);
  }
  return undo;
}

}  // namespace game
