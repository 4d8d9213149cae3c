#pragma once

// The value snapshot of one object of the current location, as the scene-object views, the actor
// controllers and the AI read it every frame without the model: the object's parts, widened by
// the attackers of the object, the signed-in player's weapon (for a player object) and whether
// the object's storage is empty. A buffered property keeps a current and a previous one and
// refills them in place (core::IBufferedSettable): the part buffers and the attackers list are
// made once and reused, so an unchanged object costs one IsSame walk and a refill allocates
// nothing once the attackers list has grown to its size.
//
// Threads: filled and compared on the main thread under the model's read guard; read by the
// views on the main thread between refreshes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/view_models/buffered_property.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "game/view_models/modules/scene_objects/values/scene_object_part_clones.h"
#include "game/view_models/modules/scene_objects/values/scene_object_state_clone.h"

namespace game {

class IGameplayModelReadonly;
class ISpSceneWrapperReadonly;
struct SceneObject;
struct SceneObjectType;
struct StaticData;
struct StorageObjectInfo;

struct SceneObjectClone {
  int32_t Id = 0;
  SceneObjectTypeId TypeId{};
  core::BufferedRef<SceneObjectPlaceClone> Place;
  core::BufferedRef<GraphicObjectInfoClone> GraphicInfo;
  core::BufferedRef<StateObjectInfoClone> StateInfo;
  core::BufferedRef<ResourceObjectInfoClone> ResourceInfo;
  core::BufferedRef<TreasureObjectInfoClone> TreasureInfo;
  core::BufferedRef<MobObjectInfoClone> MobInfo;
  core::BufferedRef<CorpseObjectInfoClone> CorpseInfo;
  core::BufferedRef<PlayerObjectInfoClone> PlayerInfo;
  core::BufferedRef<BuildingObjectInfoClone> BuildingInfo;
  // Available when the object has no availability record.
  SceneObjectAvailabilityStatus AvailabilityStatus = SceneObjectAvailabilityStatus::Available;
  // The ids attacking the object in the current scene; empty without them or without a scene.
  std::vector<int32_t> Attackers;
  // For a Player-type object: the signed-in player's weapon type; absent otherwise.
  std::optional<InventoryItemTypeId> Weapon;
  // Whether the object's storage in the current scene's inventory is empty; absent without a
  // storage record or without that storage.
  std::optional<bool> HasEmptyStorage;

  // Whether Set(model, from) would make nothing new of `from`; false at the first difference.
  bool IsSame(const IGameplayModelReadonly& model, const SceneObject& from) const;
  // Every field of the other, in place.
  void Set(const SceneObjectClone& other);
  void Set(const IGameplayModelReadonly& model, const SceneObject& from);

  // The static row of TypeId; null (after the section's warning) without one.
  std::shared_ptr<const SceneObjectType> Type(const StaticData& staticData) const;

  // The signed-in player's weapon type for an object of `typeId` Player; absent for another type
  // and without an occupied weapon slot.
  static std::optional<InventoryItemTypeId> GetWeapon(const IGameplayModelReadonly& model,
                                                      SceneObjectTypeId typeId);
  // Whether the storage the record names is empty in the scene's inventory; absent without a
  // record, a scene or that storage.
  static std::optional<bool> GetEmpty(const StorageObjectInfo* storageInfo,
                                      const ISpSceneWrapperReadonly* scene);
};

}  // namespace game
