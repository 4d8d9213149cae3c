// The own scene's state, build target, placement and removal checks, development level and the
// record of the player's last corpse.
#include <algorithm>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Both codes go to LogicException as plain integers, hence the casts. Failures built from a text
// alone carry neither of them.
constexpr int32_t kOwnSceneNotFound = static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound);
constexpr int32_t kOwnSceneInvalidState =
    static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState);

// The member pointer picks which scene record of SceneData to read, so the sector and PvP checks
// share the same null handling. The result is a borrowed pointer that stays valid while the user
// data holds that scene, so use it at once and don't store it.
const Scene* OwnSceneRecordOf(const std::shared_ptr<UserGameData>& data,
                              std::shared_ptr<Scene> UserSceneData::*scene) {
  return data && data->SceneData ? ((*data->SceneData).*scene).get() : nullptr;
}

}  // namespace

// Gives null when the static data, its scene part or the row for TypeId is missing. Callers must
// decide what a missing row means: ValidateRemove, for one, refuses the removal.
std::shared_ptr<const SceneObjectType> SpSceneWrapper::TypeOf(
    const SceneObject& sceneObject) const {
  const auto data = StaticDataNow();
  return data && data->UserScene ? data->UserScene->Object(sceneObject.TypeId) : nullptr;
}

bool SpSceneWrapper::IsEvent() const { return Type() && Type()->IsEvent(); }

// A scene is the sector when its id equals that of the recorded sector scene; its type plays no
// part. With no record the answer is false.
bool SpSceneWrapper::IsSector() const {
  const Scene* sector = OwnSceneRecordOf(_gameData, &UserSceneData::SectorScene);
  return sector && sector->Id == Id();
}

bool SpSceneWrapper::IsPvp() const {
  const Scene* pvp = OwnSceneRecordOf(_gameData, &UserSceneData::PvpScene);
  return pvp && pvp->Id == Id();
}

// A scene without an object collection counts as cleared, the same as one whose collection is
// empty.
bool SpSceneWrapper::IsCleared() const {
  const Scene::Objects* objects = Objects();
  return !objects || objects->Count() == 0;
}

// Null means that no target is set or that the target is not a placed object. A target that claims
// to be a placed object but can't be found throws instead, so callers can tell the two cases
// apart.
std::shared_ptr<SceneObject> SpSceneWrapper::GetBuildTarget() const {
  if (!_buildTargetId || !_isExistingBuildingTarget) return nullptr;
  auto target = Object(*_buildTargetId);
  if (!target) throw core::LogicException(std::string("Building target not found"));
  return target;
}

// The target id has three readings, chosen by the flags: an inventory item id, the id of a placed
// object, or a scene object type id. The flags must be tested before the id is used, because the
// same number can be valid in more than one reading.
std::shared_ptr<const SceneObjectType> SpSceneWrapper::GetBuildTargetType() const {
  if (!_buildTargetId) return nullptr;
  if (_isItemBuildTarget) {
    // The furniture item's scene form; nothing when the item or its rows are gone.
    const InventoryWrapper* inventory = InventoryImpl();
    const auto furniture = inventory ? inventory->Furniture() : nullptr;
    const auto service = Static.Get();
    std::shared_ptr<InventoryItem> item;
    if (!furniture || !service || !furniture->Data().Items.TryGetValue(*_buildTargetId, item) ||
        !item) {
      return nullptr;
    }
    const auto itemType = item->Type(*service);
    return itemType ? itemType->SceneRepresentation(*service) : nullptr;
  }
  // Both conditions for a null target are already excluded here, so GetBuildTarget either returns
  // an object or throws, and the dereference holds.
  if (_isExistingBuildingTarget) return TypeOf(*GetBuildTarget());
  // Zero stands for no type in this last reading. The test comes after the other two, so it
  // doesn't reject an item or a placed object with id 0.
  if (*_buildTargetId == 0) return nullptr;
  const auto data = StaticDataNow();
  return data && data->UserScene
             ? data->UserScene->Object(static_cast<SceneObjectTypeId>(*_buildTargetId))
             : nullptr;
}

// Counts placed objects of the type together with its lower and higher levels. If types 1, 2 and 3
// form a chain and one object of type 1 and two of type 3 stand in the scene, asking for type 2
// gives 3.
int32_t SpSceneWrapper::GetPlacedObjectsCount(SceneObjectTypeId typeId) const {
  const Scene::Objects* objects = Objects();
  if (!objects) return 0;
  // The chain's ids, walked once; the walks end at a cycle.
  std::vector<SceneObjectTypeId> chain{typeId};
  const auto data = StaticDataNow();
  // A type without a static row has no chain to walk, so then only objects with exactly this type
  // id are counted.
  if (data && data->UserScene && data->UserScene->Object(typeId)) {
    for (const auto& row : data->UserScene->PreviousLevels(typeId)) chain.push_back(row->Id);
    for (const auto& row : data->UserScene->GetNextLevels(typeId)) chain.push_back(row->Id);
  }
  int32_t count = 0;
  for (const auto& [id, sceneObject] : *objects) {
    if (sceneObject && std::find(chain.begin(), chain.end(), sceneObject->TypeId) != chain.end()) {
      ++count;
    }
  }
  return count;
}

// An empty result means the place is allowed; otherwise it holds the reason for refusal. A scene
// without objects is checked against a shared empty collection, so the grid's own rules still
// apply.
std::optional<core::LogicException> SpSceneWrapper::ValidatePlacement(const SceneObjectType& type,
                                                                      double x, double y,
                                                                      double angle) const {
  static const Scene::Objects kNoObjects;
  const Scene::Objects* objects = Objects();
  return Grid().ValidatePlacement(objects ? *objects : kNoObjects, type, x, y, angle);
}

// Unlike the placement check, the grid takes a subgrid here instead of coordinates, so it is cut
// out for the type at (x, y) first and the angle is handed over separately.
std::optional<core::LogicException> SpSceneWrapper::ValidateFloor(const SceneObjectType& type,
                                                                  double x, double y,
                                                                  double angle) const {
  static const Scene::Objects kNoObjects;
  const Scene::Objects* objects = Objects();
  const SceneGridReadOnly& grid = Grid();
  return grid.ValidateFloor(objects ? *objects : kNoObjects, type, grid.SubGrid(type, x, y, 0),
                            angle);
}

std::optional<core::LogicException> SpSceneWrapper::ValidatePlacedCount(const SceneObjectType& type,
                                                                        int32_t count) const {
  static const Scene::Objects kNoObjects;
  const Scene::Objects* objects = Objects();
  return Grid().ValidatePlacedCount(objects ? *objects : kNoObjects, type, count);
}

std::optional<core::LogicException> SpSceneWrapper::ValidateMovement(const SceneObjectType& type,
                                                                     const SceneObjectPlace& place,
                                                                     double x, double y,
                                                                     double angle) const {
  static const Scene::Objects kNoObjects;
  const Scene::Objects* objects = Objects();
  return Grid().ValidateMovement(objects ? *objects : kNoObjects, type, place, x, y, angle);
}

bool SpSceneWrapper::CanPlace(const SceneObjectType& type, double x, double y, double angle) const {
  return !ValidatePlacement(type, x, y, angle).has_value();
}

// Throws the very failure that ValidatePlacement produced, so the caller gets the concrete reason
// that CanPlace would reduce to false.
void SpSceneWrapper::EnsureCanPlace(const SceneObjectType& type,
                                    const SceneObjectPlace& place) const {
  if (auto failure = ValidatePlacement(type, place.X(), place.Y(), place.Angle)) throw *failure;
}

void SpSceneWrapper::EnsureIsSector() const {
  if (IsSector()) return;
  throw core::LogicException(kOwnSceneInvalidState,
                             "Scene " + ToString(TypeId()) + " is not a sector.");
}

// A null group passes, so a scene that belongs to no group is not held to the entrance rule.
void SpSceneWrapper::EnsureIsEntrance(const ScenesGroup* group) const {
  if (!group || group->EntranceId == Id()) return;
  throw core::LogicException("Scene of type '{0}' is not an entrance of group '{1}'.", TypeId(),
                             group->TypeId);
}

// Returns the first obstacle found, or nothing when the object may go. The order sets which reason
// is reported: existence, then the grid, then the type's CanBeRemoved flag, then the contents and
// work of the particular kind of object.
std::optional<core::LogicException> SpSceneWrapper::ValidateRemove(int32_t id) const {
  const auto sceneObject = Object(id);
  if (!sceneObject) {
    return core::LogicException(kOwnSceneNotFound,
                                "Building with " + std::to_string(id) + " was not found.");
  }
  const auto type = TypeOf(*sceneObject);
  // The grid check needs both the type row and a place. An object without a place skips it and is
  // judged by the remaining rules.
  if (type && sceneObject->Place) {
    if (auto failure = Grid().ValidateRemove(*type, *sceneObject->Place)) return failure;
  }
  // Without a row nothing says the object may go.
  if (!type || !type->CanBeRemoved) {
    return core::LogicException("Object '{0}' cannot be removed.", sceneObject->TypeId);
  }
  const std::string name = ToString(sceneObject->TypeId);
  // Shared by the kinds that can hold items. An object without storage info, or whose storage
  // can't be found in the inventory, is treated as having nothing to lose and passes.
  auto storageCheck = [&]() -> std::optional<core::LogicException> {
    if (!sceneObject->StorageInfo) return std::nullopt;
    const InventoryWrapper* inventory = InventoryImpl();
    const auto storage =
        inventory ? inventory->Storage(sceneObject->StorageInfo->StorageId) : nullptr;
    if (!storage || storage->IsEmpty()) return std::nullopt;
    return core::LogicException(kOwnSceneInvalidState,
                                "Cannot remove " + name + ", because it's not empty.");
  };
  if (sceneObject->IsChest() || sceneObject->IsIterativeWorkstation()) return storageCheck();
  // Stored items are reported before a running order, so a bench with both gives the "not empty"
  // message.
  if (sceneObject->IsBench()) {
    if (auto failure = storageCheck()) return failure;
    if (sceneObject->BuildingInfo->BenchInfo->HasOrder()) {
      return core::LogicException(kOwnSceneInvalidState,
                                  "Cannot remove " + name + ", because it's working right now.");
    }
    return std::nullopt;
  }
  // Refused even when the type row has CanBeRemoved set, since that flag was already passed above.
  if (sceneObject->IsStable()) {
    return core::LogicException(kOwnSceneInvalidState, "Stable '{0}' cannot be removed.",
                                sceneObject->TypeId);
  }
  if (sceneObject->IsRecycler()) {
    if (auto failure = storageCheck()) return failure;
    const RecyclerObjectInfo& recycler = *sceneObject->BuildingInfo->RecyclerInfo;
    if (recycler.IsInProgress()) {
      return core::LogicException("Object '{0}' cannot be removed: recycling in progress.",
                                  sceneObject->TypeId);
    }
    // Amounts below 1 don't block the removal; from 1 on, the currency has to be collected first.
    if (recycler.SoftCurrency >= 1) {
      return core::LogicException(
          "Object '{0}' cannot be removed: soft currency must be taken first.",
          sceneObject->TypeId);
    }
  }
  return std::nullopt;
}

// Finds the development level reached by the placed objects. It is 0 when the static data or the
// entries for the type are missing, or when no entry is fulfilled.
int32_t SpSceneWrapper::DevelopmentLevel(SceneDevelopmentTypeId typeId) const {
  const auto data = StaticDataNow();
  if (!data || !data->UserScene) return 0;
  const auto* entries = data->UserScene->Development(typeId);
  if (!entries) return 0;
  const Scene::Objects* objects = Objects();
  // Whether the object counts for the listed ids: its own type, or a listed id below it.
  auto counts = [&](const SceneObject& sceneObject, const std::vector<SceneObjectTypeId>& listed) {
    // A higher level satisfies a requirement for a lower one. If the list names level 1 and a
    // level 3 object of that chain stands in the scene, the walk down its previous levels reaches
    // level 1 and the object counts.
    if (std::find(listed.begin(), listed.end(), sceneObject.TypeId) != listed.end()) return true;
    if (!data->UserScene->Object(sceneObject.TypeId)) return false;
    for (const auto& lower : data->UserScene->PreviousLevels(sceneObject.TypeId)) {
      if (std::find(listed.begin(), listed.end(), lower->Id) != listed.end()) return true;
    }
    return false;
  };
  // An object adds at most one to a requirement, however many listed ids it matches, but the same
  // object can serve several requirements. A Count of 0 is met even in a scene without objects.
  auto met = [&](const SceneDevelopmentRequirements& requirement) {
    int64_t found = 0;
    if (objects) {
      for (const auto& [id, sceneObject] : *objects) {
        if (sceneObject && counts(*sceneObject, requirement.Objects)) ++found;
      }
    }
    return found >= requirement.Count;
  };
  // Entries are tried from the last to the first and the first fulfilled one wins, so they must be
  // stored in rising order of level. With levels 1, 2 and 3 where 3 fails and 2 holds, the result
  // is 2 and level 1 isn't examined. An entry without requirements is fulfilled by definition.
  for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
    if (!*entry) continue;
    const auto& requirements = (*entry)->Requirements;
    if (std::all_of(requirements.begin(), requirements.end(), met)) return (*entry)->Level;
  }
  return 0;
}

std::shared_ptr<SceneObject> SpSceneWrapper::ProcessDied(
    const std::shared_ptr<SceneObject>& owner) {
  auto corpse = SceneWrapper::ProcessDied(owner);
  if (!owner->IsPlayer()) return corpse;
  // The previous corpse is dealt with before SetLastCorpse overwrites CorpseLocation, since
  // afterwards its location would be gone. This happens even when the base call produced no
  // corpse.
  if (SpScenesWrapper* scenes = GameplayModel().User().Scenes()) scenes->TryRemoveLastCorpse();
  if (corpse) SetLastCorpse(*corpse);
  return corpse;
}

// Records the corpse by owner, scene and object id instead of by pointer, so the record doesn't
// keep the object alive. A new location replaces the old one whole; its fields are not edited in
// place.
void SpSceneWrapper::SetLastCorpse(const SceneObject& corpse) {
  if (!_gameData || !_gameData->SceneData) {
    throw base::InvalidOperationException("The player's model has no scenes part.");
  }
  auto location = std::make_shared<UserCorpseLocation>();
  location->SceneOwner = EntityId::User(UserId());
  location->SceneId = Id();
  location->SceneObjectId = corpse.Id;
  _gameData->SceneData->CorpseLocation = std::move(location);
}

}  // namespace game
