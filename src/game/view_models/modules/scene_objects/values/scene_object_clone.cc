/*
 * Fills and compares the flat snapshot of a scene object. Some values come from the object itself,
 * while attackers, weapon and storage state are looked up in the player's current scene and
 * inventory through the helpers here. IsSame and the Set that reads the model use the same helpers
 * and cover the same fields, and they must stay in step: a field missing from IsSame would let its
 * changes go unnoticed, and one missing from Set could make the snapshot look changed at each
 * comparison.
 */
#include "game/view_models/modules/scene_objects/values/scene_object_clone.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

const ISpSceneWrapperReadonly* CloneCurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// Null stands for no attackers as well as for no scene, so callers need not tell the two apart.
const AttackersMap::Attackers* AttackersOf(const ISpSceneWrapperReadonly* scene, int32_t id) {
  return scene ? scene->GetAttackers(id) : nullptr;
}

SceneObjectAvailabilityStatus AvailabilityOf(const SceneObject& from) {
  return from.Availability ? from.Availability->Status : SceneObjectAvailabilityStatus::Available;
}

}  // namespace

bool SceneObjectClone::IsSame(const IGameplayModelReadonly& model, const SceneObject& from) const {
  using core::BufferedRefExtensions;
  // The two plain comparisons come first, so a snapshot of another object is rejected before its
  // parts are walked.
  if (Id != from.Id || TypeId != from.TypeId) return false;
  if (!BufferedRefExtensions::IsSame(Place, model, from.Place.get()) ||
      !BufferedRefExtensions::IsSame(GraphicInfo, model, from.GraphicInfo.get()) ||
      !BufferedRefExtensions::IsSame(StateInfo, model, from.StateInfo.get()) ||
      !BufferedRefExtensions::IsSame(ResourceInfo, model, from.ResourceInfo.get()) ||
      !BufferedRefExtensions::IsSame(TreasureInfo, model, from.TreasureInfo.get()) ||
      !BufferedRefExtensions::IsSame(MobInfo, model, from.MobInfo.get()) ||
      !BufferedRefExtensions::IsSame(CorpseInfo, model, from.CorpseInfo.get()) ||
      !BufferedRefExtensions::IsSame(PlayerInfo, model, from.PlayerInfo.get()) ||
      !BufferedRefExtensions::IsSame(BuildingInfo, model, from.BuildingInfo.get())) {
    return false;
  }
  if (AvailabilityStatus != AvailabilityOf(from)) return false;
  const ISpSceneWrapperReadonly* scene = CloneCurrentScene(model);
  if (!BufferedRefExtensions::IsSame(Attackers, AttackersOf(scene, from.Id))) return false;
  // Uses the snapshot's own TypeId, which the first check has already shown equal to the object's.
  if (Weapon != GetWeapon(model, TypeId)) return false;
  // Compares optionals, so absent differs from false: a snapshot with false no longer matches once
  // the storage is gone and GetEmpty returns nothing.
  return HasEmptyStorage == GetEmpty(from.StorageInfo.get(), scene);
}

// Copies from another snapshot without looking at the model, so the weapon, attackers and storage
// state stay as they were when that snapshot was filled.
void SceneObjectClone::Set(const SceneObjectClone& other) {
  using core::BufferedRefExtensions;
  Id = other.Id;
  TypeId = other.TypeId;
  BufferedRefExtensions::Set(Place, other.Place);
  BufferedRefExtensions::Set(GraphicInfo, other.GraphicInfo);
  BufferedRefExtensions::Set(StateInfo, other.StateInfo);
  BufferedRefExtensions::Set(ResourceInfo, other.ResourceInfo);
  BufferedRefExtensions::Set(TreasureInfo, other.TreasureInfo);
  BufferedRefExtensions::Set(MobInfo, other.MobInfo);
  BufferedRefExtensions::Set(CorpseInfo, other.CorpseInfo);
  BufferedRefExtensions::Set(PlayerInfo, other.PlayerInfo);
  BufferedRefExtensions::Set(BuildingInfo, other.BuildingInfo);
  AvailabilityStatus = other.AvailabilityStatus;
  // Passed by address to match the form used for the model's list, where the pointer may be null;
  // here it never is.
  BufferedRefExtensions::Set(Attackers, &other.Attackers);
  Weapon = other.Weapon;
  HasEmptyStorage = other.HasEmptyStorage;
}

void SceneObjectClone::Set(const IGameplayModelReadonly& model, const SceneObject& from) {
  using core::BufferedRefExtensions;
  // Looked up once, so the attackers and the storage state below come from the same scene.
  const ISpSceneWrapperReadonly* scene = CloneCurrentScene(model);
  Id = from.Id;
  TypeId = from.TypeId;
  BufferedRefExtensions::Set(Place, model, from.Place.get());
  BufferedRefExtensions::Set(GraphicInfo, model, from.GraphicInfo.get());
  BufferedRefExtensions::Set(StateInfo, model, from.StateInfo.get());
  BufferedRefExtensions::Set(ResourceInfo, model, from.ResourceInfo.get());
  BufferedRefExtensions::Set(TreasureInfo, model, from.TreasureInfo.get());
  BufferedRefExtensions::Set(MobInfo, model, from.MobInfo.get());
  BufferedRefExtensions::Set(CorpseInfo, model, from.CorpseInfo.get());
  BufferedRefExtensions::Set(PlayerInfo, model, from.PlayerInfo.get());
  BufferedRefExtensions::Set(BuildingInfo, model, from.BuildingInfo.get());
  AvailabilityStatus = AvailabilityOf(from);
  BufferedRefExtensions::Set(Attackers, AttackersOf(scene, from.Id));
  // Relies on TypeId having been assigned above; run earlier, it would choose by the type of the
  // object held before.
  Weapon = GetWeapon(model, TypeId);
  HasEmptyStorage = GetEmpty(from.StorageInfo.get(), scene);
}

// Looked up on demand from the static data passed in; the snapshot stores only the type id.
std::shared_ptr<const SceneObjectType> SceneObjectClone::Type(const StaticData& staticData) const {
  return staticData.UserScene ? staticData.UserScene->Object(TypeId) : nullptr;
}

std::optional<InventoryItemTypeId> SceneObjectClone::GetWeapon(const IGameplayModelReadonly& model,
                                                               SceneObjectTypeId typeId) {
  // Other types leave here before the inventory is touched, so a mob's snapshot does not change
  // with the player's equipment.
  if (typeId != SceneObjectTypeId::Player || !model.HasUser()) return std::nullopt;
  const auto* inventory = model.User().Inventory();
  if (!inventory) return std::nullopt;
  const auto equipment = inventory->Equipment();
  if (!equipment) return std::nullopt;
  const auto weapon = equipment->Items().OneAt(SlotTypeId::Weapon);
  if (!weapon) return std::nullopt;
  return weapon->TypeId;
}

// Each missing link, from the record to the scene, its inventory and the storage, gives an absent
// value rather than true. For a record naming storage 7, the result is true if storage 7 exists
// and holds nothing, false if it holds something, and absent if the inventory has no storage 7.
std::optional<bool> SceneObjectClone::GetEmpty(const StorageObjectInfo* storageInfo,
                                               const ISpSceneWrapperReadonly* scene) {
  if (!storageInfo || !scene) return std::nullopt;
  const auto* inventory = scene->Inventory();
  if (!inventory) return std::nullopt;
  const auto storage = inventory->Storage(storageInfo->StorageId);
  if (!storage) return std::nullopt;
  return storage->IsEmpty();
}

}  // namespace game
