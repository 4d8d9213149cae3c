/*
 * Wraps one scene record with object lookups, distance and movement checks, and edits, many of
 * which return an undo state. The object table is the source; the optional grid and the attackers
 * map are derived from it, so SetData rebuilds them and removing an object updates both. Code that
 * adds or removes objects reaches the table through ObjectTable, which raises the objects'
 * revision. Edits of several steps gather the undo of each step into one, and a death is a removal
 * followed by the creation of a corpse.
 */
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/rect.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/generated_loot.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/shared_game_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kSceneObjectNotFound =
    static_cast<int32_t>(ErrorCodes::Scene_CannotFindSceneObject);
constexpr int32_t kObjectTooFar = static_cast<int32_t>(ErrorCodes::Scene_ObjectIsTooFar);

std::shared_ptr<const SceneObjectType> SceneWrapperTypeOf(const SceneObject& sceneObject,
                                                          const StaticData* staticData) {
  // Null when there is no static data, so every caller tests the type before reading it.
  return staticData ? sceneObject.Type(*staticData) : nullptr;
}

// A dead mob's generated loot goes into its corpse's storage. A loot that cannot go there (a
// malformed record, which puts nothing, or a corpse without a storage) is skipped and the corpse
// kept: the error is reported, and the full refresh it asks for brings the server's corpse.
void PutMobLootIntoCorpse(const SceneWrapper& scene, InventoryWrapper* inventory,
                          const SceneObject& mob, const SceneObject& corpse) {
  // A mob without generated loot is an ordinary case and ends here with no report. The missing
  // storage below is thrown inside the try, so one handler reports both that and a put that fails.
  if (!mob.MobInfo || !mob.MobInfo->Loot) return;
  try {
    const auto storage = inventory && corpse.StorageInfo
                             ? inventory->Storage(corpse.StorageInfo->StorageId)
                             : nullptr;
    if (!storage) {
      throw core::LogicException("Storage for object '{0}' was not found.", corpse.TypeId);
    }
    mob.MobInfo->Loot->PutTo(*storage);
  } catch (const std::exception& e) {
    ReportSkippedSceneEventStep(
        "NEventDie", mob, scene,
        base::Format("its loot was not put into corpse {0}: {1}", corpse.Id, e.what()));
  }
}

// Each component within 0.001.
bool SceneWrapperSamePosition(const SceneObjectPlace* a, const SceneObjectPlace* b) {
  // A place without a position matches nothing, not even another place without one.
  if (!a || !b || !a->Position || !b->Position) return false;
  // The axes are compared separately: 5 and 5.0005 match, 5 and 5.002 do not.
  return std::fabs(a->X() - b->X()) <= 0.001 && std::fabs(a->Y() - b->Y()) <= 0.001;
}

bool SceneWrapperAttacking(const SceneObject& sceneObject) {
  return sceneObject.StateInfo && sceneObject.StateInfo->IsAttacking();
}

// Whether the scene holds an object of one of the rows' types.
template <class TRows>
bool SceneWrapperContainsOneOf(const SceneWrapper& scene, const TRows& rows) {
  // The table is walked anew for each row until one is found, so 4 rows over 500 objects can take
  // 2000 tests. The rows are dereferenced unchecked and must not be null.
  for (const auto& row : rows) {
    if (scene.Contains(row->Id)) return true;
  }
  return false;
}

}  // namespace

SceneObjectsView::Iterator SceneObjectsView::begin() const {
  if (!_objects) return {};
  // The iterator is handed the view's address, so the view has to outlive it. A range loop
  // straight over Mobs() is fine, because the loop keeps the temporary view alive.
  return Iterator(_objects->begin(), _objects->end(), this);
}

SceneObjectsView::Iterator SceneObjectsView::end() const {
  if (!_objects) return {};
  return Iterator(_objects->end(), _objects->end(), this);
}

// The initializers read the member _scene, since the parameter has been moved from by then; this
// relies on _scene being declared before _sceneId and _sceneTypeId. They also allow for null,
// because the null check runs only in the body.
SceneWrapper::SceneWrapper(ISharedModel& model, int64_t userId,
                           std::shared_ptr<ISharedGameData> gameData, std::shared_ptr<Scene> scene,
                           SceneKind kind)
    : GameplayWrapper(model),
      Normalizer(ServiceHandle(), /*required=*/false),
      _scene(std::move(scene)),
      _userId(userId),
      _gameData(std::move(gameData)),
      _kind(kind),
      _sceneId(_scene ? _scene->Id : 0),
      _sceneTypeId(_scene ? _scene->TypeId : SceneTypeId{}) {
  if (!_scene) throw base::ArgumentNullException("scene");
  if (const auto data = StaticDataNow(); data && data->UserScene) {
    _type = data->UserScene->Scene(_scene->TypeId);
  }
  _attackers = _scene->SceneObjects ? std::make_shared<AttackersMap>(*_scene->SceneObjects)
                                    : std::make_shared<AttackersMap>();
  RaiseSceneObjectsRevision();
}

// Raising the revision here, as on construction and in SetData, marks whatever was remembered
// under the former revision as out of date.
SceneWrapper::~SceneWrapper() { RaiseSceneObjectsRevision(); }

std::shared_ptr<const StaticData> SceneWrapper::StaticDataNow() const {
  const auto service = Static.Get();
  return service ? service->Data() : nullptr;
}

// Replaces the record with another one of the same scene. Both checks come before the first
// change, so refused data leaves the wrapper as it was, and the indexes are rebuilt last because
// they are read from the new _scene.
void SceneWrapper::SetData(std::shared_ptr<Scene> scene) {
  if (!scene) throw base::ArgumentNullException("scene");
  if (!IsOfScene(*scene)) {
    throw base::ArgumentException(
        base::Format("Scene {0} of type {1} is not the wrapped scene {2} of type {3}.", scene->Id,
                     scene->TypeId, _sceneId, _sceneTypeId),
        "scene");
  }
  _scene = std::move(scene);
  RaiseSceneObjectsRevision();
  RebuildIndexes();
}

void SceneWrapper::RebuildIndexes() {
  // Only a grid that was already built is built again; the attackers map is always made anew,
  // empty when the scene has no object table.
  if (_grid) ResetGrid();
  _attackers = _scene->SceneObjects ? std::make_shared<AttackersMap>(*_scene->SceneObjects)
                                    : std::make_shared<AttackersMap>();
}

void SceneWrapper::ResetGrid() {
  if (!Static) return;  // the grid reads the object types
  _grid = std::make_unique<SceneGrid>(*_scene);
}

std::string SceneWrapper::FileId() const {
  // A missing template and a missing id both read as an empty string, so a caller cannot tell them
  // apart.
  return _scene->Template ? _scene->Template->FileId.value_or(std::string()) : std::string();
}

std::string SceneWrapper::MapId() const {
  return _scene->Template ? _scene->Template->MapId.value_or(std::string()) : std::string();
}

const IInventoryWrapperReadonly* SceneWrapper::Inventory() const { return InventoryImpl(); }

const SceneGridReadOnly& SceneWrapper::Grid() const {
  if (!_grid) throw base::InvalidOperationException("The scene's grid is not built.");
  return *_grid;
}

SceneGrid& SceneWrapper::Grid() {
  // Asking for a grid that was not built is an error here. Methods in this class that can do
  // without one test _grid themselves.
  if (!_grid) throw base::InvalidOperationException("The scene's grid is not built.");
  return *_grid;
}

const Scene::Objects* SceneWrapper::Objects() const {
  // Null means that the record has no table at all, which readers treat like an empty one; unlike
  // ObjectTable, this neither creates the table nor raises the revision.
  return _scene->SceneObjects ? &*_scene->SceneObjects : nullptr;
}

// The way to the table for adding and removing. It creates a missing table, so callers always get
// a reference, and every call counts as a change, so readers should use Objects instead. Edits to
// an object's own fields, as in SetPlace, do not pass through here and do not raise the revision.
Scene::Objects& SceneWrapper::ObjectTable() {
  RaiseSceneObjectsRevision();
  if (!_scene->SceneObjects) _scene->SceneObjects.emplace();
  return *_scene->SceneObjects;
}

// The view carries the static data and gives it to the predicate, so the filters below need no
// captures. It walks the live table: do not add or remove objects during a walk, but collect them
// first as ClearEmptyCorpses does.
SceneObjectsView SceneWrapper::Filter(SceneObjectsView::Predicate predicate) const {
  return SceneObjectsView(Objects(), StaticDataNow(), predicate);
}

SceneObjectsView SceneWrapper::Players() const {
  return Filter([](const SceneObject& so, const StaticData*) { return so.IsPlayer(); });
}

SceneObjectsView SceneWrapper::Mobs() const {
  return Filter([](const SceneObject& so, const StaticData*) { return so.IsMob(); });
}

SceneObjectsView SceneWrapper::Resources() const {
  return Filter([](const SceneObject& so, const StaticData*) { return so.IsResource(); });
}

SceneObjectsView SceneWrapper::Storages() const {
  return Filter(
      [](const SceneObject& so, const StaticData*) { return so.IsTreasure() || so.IsCorpse(); });
}

SceneObjectsView SceneWrapper::BuildingsExceptFurniture() const {
  // An object whose type has no row in the static data passes none of the filters that go by type.
  // The filters for players, mobs, resources and storages ask the object itself and still find it.
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    return type && type->IsBuilding() && !type->IsFurniture();
  });
}

SceneObjectsView SceneWrapper::Furniture() const {
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    // Traps and spawners are left out even when their row says furniture, as they have lists of
    // their own.
    return type && type->IsFurniture() && !type->IsTrap() && !type->IsSpawner();
  });
}

SceneObjectsView SceneWrapper::Spawners() const {
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    return type && type->IsSpawner();
  });
}

SceneObjectsView SceneWrapper::Traps() const {
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    return type && type->IsTrap();
  });
}

SceneObjectsView SceneWrapper::Decorations() const {
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    return type && type->IsDecor();
  });
}

SceneObjectsView SceneWrapper::Portals() const {
  return Filter([](const SceneObject& so, const StaticData* data) {
    const auto type = SceneWrapperTypeOf(so, data);
    return type && type->IsPortal();
  });
}

std::shared_ptr<SceneObject> SceneWrapper::Object(SceneObjectTypeId typeId) const {
  return Object([typeId](const SceneObject& so) { return so.TypeId == typeId; });
}

std::shared_ptr<SceneObject> SceneWrapper::Object(const ObjectPredicate& predicate) const {
  const Scene::Objects* objects = Objects();
  if (!objects || !predicate) return nullptr;
  // A linear walk that returns the first match in the table's order, so with several matches the
  // caller gets just one of them. Entries that hold a null object are skipped.
  for (const auto& [id, object] : *objects) {
    if (object && predicate(*object)) return object;
  }
  return nullptr;
}

// The hero's own container is no storage in the scene: when containerId is its id, the answer is
// the player's object and storageId is ignored. In every other case containerId plays no further
// part and storageId alone picks the object.
std::shared_ptr<SceneObject> SceneWrapper::Object(int32_t containerId, int32_t storageId) const {
  if (const InventoryWrapper* hero = Model().User().Inventory();
      hero && hero->Inventory() && hero->Inventory()->Id == containerId) {
    return Player();
  }
  return Object([storageId](const SceneObject& so) {
    return so.StorageInfo && so.StorageInfo->StorageId == storageId;
  });
}

std::shared_ptr<SceneObject> SceneWrapper::RequiredObject(int32_t id) const {
  auto object = Object(id);
  if (!object)
    throw core::LogicException(kSceneObjectNotFound, "Object with '{0}' was not found.", id);
  return object;
}

std::shared_ptr<SceneObject> SceneWrapper::RequiredObject(SceneObjectTypeId typeId) const {
  auto object = Object(typeId);
  if (!object) {
    throw core::LogicException(kSceneObjectNotFound, "Object with id '{0}' was not found.", typeId);
  }
  return object;
}

std::shared_ptr<SceneObject> SceneWrapper::RequiredObject(const ObjectPredicate& predicate) const {
  auto object = Object(predicate);
  if (!object) {
    throw core::LogicException(kSceneObjectNotFound,
                               std::string("Object matching the predicate was not found."));
  }
  return object;
}

std::shared_ptr<SceneObject> SceneWrapper::Player(int64_t userId) const {
  return Object([userId](const SceneObject& so) { return so.IsCurrentPlayer(userId); });
}

std::shared_ptr<SceneObject> SceneWrapper::RequiredPlayer(int64_t userId) const {
  auto player = Player(userId);
  // Unlike the RequiredObject errors, this one is thrown without the scene's not-found code.
  if (!player) throw core::LogicException("Player with id '{0}' was not found.", userId);
  return player;
}

bool SceneWrapper::Contains(SceneObjectTypeId typeId) const { return Object(typeId) != nullptr; }

// The exact type is tried first, since it needs no static data. Without static data the other two
// tests are false, so only the exact type can be found.
bool SceneWrapper::ContainsAnyLevelOf(SceneObjectTypeId typeId) const {
  return Contains(typeId) || ContainsLowerLevelOf(typeId) || ContainsHigherLevelOf(typeId);
}

bool SceneWrapper::ContainsAnyLevelOf(const SceneObjectType& type) const {
  return ContainsAnyLevelOf(type.Id);
}

bool SceneWrapper::ContainsLowerLevelOf(SceneObjectTypeId typeId) const {
  const auto data = StaticDataNow();
  return data && data->UserScene &&
         SceneWrapperContainsOneOf(*this, data->UserScene->PreviousLevels(typeId));
}

bool SceneWrapper::ContainsLowerLevelOf(const SceneObjectType& type) const {
  return ContainsLowerLevelOf(type.Id);
}

bool SceneWrapper::ContainsHigherLevelOf(SceneObjectTypeId typeId) const {
  const auto data = StaticDataNow();
  return data && data->UserScene &&
         SceneWrapperContainsOneOf(*this, data->UserScene->GetNextLevels(typeId));
}

bool SceneWrapper::ContainsHigherLevelOf(const SceneObjectType& type) const {
  return ContainsHigherLevelOf(type.Id);
}

namespace {

// The distance check of ValidateDistance, with the objects' types read from `data`.
void SceneWrapperValidateDistance(const StaticData* data, const SceneObject& first,
                                  const SceneObjectPlace* firstPlace, const SceneObject& second,
                                  const SceneObjectPlace* secondPlace, double maxDistance) {
  auto footprint = [data](const SceneObject& so, const SceneObjectPlace* place) {
    // A null place stands for the object's current one. Passing a place lets a caller check a spot
    // before the object is moved there.
    if (!place) place = so.Place.get();
    const auto type = SceneWrapperTypeOf(so, data);
    // An object with no place at all is measured as if it stood at 0, 0 with angle 0.
    const double x = place ? place->X() : 0;
    const double y = place ? place->Y() : 0;
    const double angle = place ? place->Angle : 0;
    // An object of an unknown type takes one cell.
    return type ? Rect(*type, x, y, angle) : Rect(std::nullopt, x, y, angle);
  };
  const double distance = footprint(first, firstPlace).DistanceTo(footprint(second, secondPlace));
  // The distance is taken between the footprints, and the limit itself is allowed: with a maximum
  // of 2, a distance of 2 passes and 2.1 throws.
  if (distance > maxDistance) {
    throw core::LogicException(kObjectTooFar, "Object is too far. Distance: {0}.", distance);
  }
}

}  // namespace

void SceneWrapper::ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                                    const SceneObject& second, const SceneObjectPlace* secondPlace,
                                    double maxDistance) const {
  const auto data = StaticDataNow();
  SceneWrapperValidateDistance(data.get(), first, firstPlace, second, secondPlace, maxDistance);
}

void SceneWrapper::ValidateDistance(const SceneObject& first, const SceneObject& second) const {
  ValidateDistance(first, nullptr, second, nullptr);
}

void SceneWrapper::ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                                    const SceneObject& second,
                                    const SceneObjectPlace* secondPlace) const {
  // One take of the static data for the distance and the footprints.
  const auto data = StaticDataNow();
  // Without static data the limit is 0, so any positive distance is refused.
  const double max = data && data->UserScene ? data->UserScene->MaxInteractionDistance : 0;
  SceneWrapperValidateDistance(data.get(), first, firstPlace, second, secondPlace, max);
}

void SceneWrapper::ValidateDistance(const SceneObject& first, const SceneObject& second,
                                    double maxDistance) const {
  ValidateDistance(first, nullptr, second, nullptr, maxDistance);
}

void SceneWrapper::ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace,
                                            const SceneObject& sceneObject) const {
  ValidateDistanceToPlayer(playerPlace, sceneObject, nullptr);
}

void SceneWrapper::ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace,
                                            const SceneObject& sceneObject,
                                            const SceneObjectPlace* objectPlace) const {
  // Throws when the scene has no object for the player. The check then goes to the overload
  // without a maximum, so the limit is the one from the static data.
  const auto player = RequiredPlayer();
  ValidateDistance(*player, playerPlace, sceneObject, objectPlace);
}

// Checks a move without making it: the place must lie in the scene, the last change must not be
// later than `now`, and the average speed since that change must not exceed the allowed one. Run
// it before SetPlace, which overwrites both the place and the time that the speed is worked out
// from.
void SceneWrapper::ValidateNextPlace(const SceneObject& sceneObject, const SceneObjectPlace& place,
                                     base::DateTime now) const {
  const BattleObjectParameters& parameters = BattleParametersOf(sceneObject);
  // These bounds are built from the scene's full size without the ExitOffset margin, so this test
  // is wider than IsOutOfBounds.
  const MapRect bounds(0, 0, _scene->SizeX, _scene->SizeY);
  if (!place.Position || !bounds.IsInside(place.X(), place.Y())) {
    throw core::LogicException("Invalid place, outside scene {0}",
                               place.Position ? place.Position->ToString() : std::string());
  }
  const base::DateTime changedAt = parameters.LastPositionChangedAt;
  if (changedAt > now) {
    throw core::LogicException(
        "Invalid changed at time {0:HH:mm:ss fffffff} > {1:HH:mm:ss fffffff}", changedAt, now);
  }
  double seconds = (now - changedAt).TotalSeconds();
  const double period = Normalizer ? Normalizer->PeriodMilliseconds() / 1000.0 : 0;
  // Short gaps are stretched to one normalizer period, so that moves arriving close together do
  // not look like bursts of speed. With a period of 100 ms, a step of 0.5 made after 10 ms counts
  // as 0.5 / 0.1 = 5 per second instead of 50.
  if (seconds < period) seconds = period;
  // An object that had no position before counts as having moved 0, so its first placement has an
  // observed speed of 0.
  const double distance = sceneObject.Place && sceneObject.Place->Position
                              ? sceneObject.Place->Position->DistanceTo(*place.Position)
                              : 0;
  // The time can still be 0, for instance without a normalizer. Any movement is then infinitely
  // fast and standing still is 0; a plain 0 / 0 would give NaN, which compares false below and
  // would pass.
  const double observed = seconds > 0    ? distance / seconds
                          : distance > 0 ? std::numeric_limits<double>::infinity()
                                         : 0;
  const double allowed = CurrentSpeed(sceneObject);
  if (allowed < observed) {
    throw core::LogicException("User is too fast (maxSpeed: {0}, userSpeed: {1}).", allowed,
                               observed);
  }
}

void SceneWrapper::ValidateNextPlayerPlace(const SceneObjectPlace* place,
                                           base::DateTime now) const {
  // A null place means there is no move to check. The player is looked up only after this, so a
  // missing player throws only when a place was given.
  if (!place) return;
  ValidateNextPlace(*RequiredPlayer(), *place, now);
}

double SceneWrapper::CurrentSpeed(const SceneObject& sceneObject) const {
  // The equipment is that of the model's user, whichever object is passed in.
  const EquipmentWrapper* equipment = Model().User().Equipment();
  if (!equipment) throw base::InvalidOperationException("The speed check needs the equipment.");
  return equipment->GetCurrentSpeed(sceneObject);
}

const AttackersMap::Attackers* SceneWrapper::GetAttackers(int32_t attackedId) const {
  return _attackers->Get(attackedId);
}

void SceneWrapper::RaiseAttackersChanged(int32_t attackedId) {
  // The event carries the object as it is found at this moment. RemoveObject takes its object out
  // of the table before it clears the attackers, so for the removed id this lookup finds nothing.
  OnAttackersChangedImpl().Enqueue(Object(attackedId));
}

void SceneWrapper::AddAttacker(int32_t attackedId, int32_t attackerId) {
  // The event is raised whether or not the pair was already there, while RemoveAttacker raises it
  // only when a pair was really taken out.
  _attackers->Add(attackedId, attackerId);
  RaiseAttackersChanged(attackedId);
}

void SceneWrapper::RemoveAttacker(int32_t attackedId, int32_t attackerId) {
  if (_attackers->Remove(attackedId, attackerId)) RaiseAttackersChanged(attackedId);
}

SceneWrapper::UndoPtr SceneWrapper::CreateObject(const SceneObjectType& type,
                                                 std::shared_ptr<SceneObjectPlace> place) {
  std::shared_ptr<SceneObject> created;
  return CreateObject(type, std::move(place), created);
}

SceneWrapper::UndoPtr SceneWrapper::CreateObject(const SceneObjectType& type,
                                                 std::shared_ptr<SceneObjectPlace> place,
                                                 std::shared_ptr<SceneObject>& created) {
  if (!_gameData) throw base::InvalidOperationException("Creating an object needs the game data.");
  auto sceneObject = type.CreateObject(std::move(place), _gameData->NormalizationTime());
  UndoPtr undo = AddObject(sceneObject);
  // From here until Dismiss, a failure while the storage is made takes the object out of the scene
  // again.
  UndoOnFailure rollback(undo, Model());
  UndoState::SaveTo(TryCreateStorage(*sceneObject), undo);
  rollback.Dismiss();
  // Assigned last, so a call that throws leaves the caller's pointer untouched.
  created = std::move(sceneObject);
  return undo;
}

// Adds the object under the scene's next free id, then removes mobs that the new object leaves
// without a free cell. One undo covers the addition, the removed mobs and the id counter.
SceneWrapper::UndoPtr SceneWrapper::AddObject(const std::shared_ptr<SceneObject>& sceneObject) {
  if (!sceneObject) throw base::ArgumentNullException("sceneObject");
  const int32_t id = _scene->NextObjectId;
  // The largest int32 is never handed out here, because storing id + 1 in the counter would
  // overflow.
  if (id == std::numeric_limits<int32_t>::max()) {
    throw core::LogicException("Object ids of scene {0} are exhausted.", _scene->Id);
  }
  UndoPtr added = AddObject(sceneObject, id);
  // The counter moves only after the addition has succeeded, so a refused addition uses up no id.
  // With a counter of 41, the object gets 41 and the counter becomes 42; the undo sets it back to
  // 41.
  _scene->NextObjectId = id + 1;
  UndoPtr undo = UndoState::With(UndoState::EmptyShared(), added);
  try {
    UndoState::SaveTo(TryMoveWhenPlacing(*sceneObject), undo);
  } catch (...) {
    // The undo gathered so far knows nothing of the counter yet, so the counter is put back by
    // hand.
    undo->Undo(Model());
    _scene->NextObjectId = id;
    throw;
  }
  // The record is held weakly: if SetData has replaced it and it is gone by the time of the undo,
  // there is no counter left to restore.
  const std::weak_ptr<Scene> weakScene = _scene;
  // The counter goes back after the other steps' undo.
  return UndoState::With(UndoState::Shared([weakScene, id](ISharedModel&) {
                           if (const auto scene = weakScene.lock()) scene->NextObjectId = id;
                         }),
                         undo);
}

// Adds the object under an id chosen by the caller and leaves NextObjectId alone. The id must be
// one that the counter will not reach later, since a used id is refused.
SceneWrapper::UndoPtr SceneWrapper::AddObject(const std::shared_ptr<SceneObject>& sceneObject,
                                              int32_t id) {
  if (!sceneObject) throw base::ArgumentNullException("sceneObject");
  Scene::Objects& objects = ObjectTable();
  // Tested before the object's Id is written, so a refused object keeps its former id.
  if (objects.ContainsKey(id)) {
    throw core::LogicException("Object id {0} is already used in scene {1}.", id, _scene->Id);
  }
  const int32_t formerId = sceneObject->Id;
  sceneObject->Id = id;
  objects.Add(id, sceneObject);
  if (_grid) _grid->Place(*sceneObject);
  OnChangedImpl().Enqueue();
  // The undo holds the wrapper weakly and the object strongly: it does nothing once the wrapper is
  // gone, and the object stays alive for as long as the undo does. shared_from_this needs the
  // wrapper to be owned by a shared pointer, so this cannot run from the constructor.
  const std::weak_ptr<SceneWrapper> weak =
      std::static_pointer_cast<SceneWrapper>(shared_from_this());
  return UndoState::Shared([weak, sceneObject, id, formerId](ISharedModel&) {
    const auto self = weak.lock();
    if (!self) return;
    if (self->_grid) self->_grid->Remove(*sceneObject);
    self->ObjectTable().Remove(id);
    sceneObject->Id = formerId;
    self->OnChangedImpl().Enqueue();
  });
}

SceneWrapper::UndoPtr SceneWrapper::TryCreateStorage(SceneObject& sceneObject) {
  const auto data = StaticDataNow();
  const auto type = SceneWrapperTypeOf(sceneObject, data.get());
  // A type without a storage, or an unknown type, is no error: nothing is created and the undo is
  // empty.
  if (!type || !type->StorageInfo) return UndoState::EmptyShared();
  InventoryWrapper* inventory = InventoryImpl();
  if (!inventory) throw base::InvalidOperationException("The scene has no item container.");
  UndoPtr undo = UndoState::EmptyShared();
  // NewStorage takes the undo by reference; the step that clears the object's link to the storage
  // is joined to it below.
  InventoryStorageWrapper& storage =
      inventory->NewStorage(static_cast<StorageTypeId>(type->StorageInfo->StorageTypeId), undo);
  auto info = std::make_shared<StorageObjectInfo>();
  info->StorageId = storage.Id();
  std::shared_ptr<StorageObjectInfo> former = std::move(sceneObject.StorageInfo);
  sceneObject.StorageInfo = std::move(info);
  SceneObject* target = &sceneObject;
  // The object is kept alive by the addition's undo, which runs after this one.
  return UndoState::With(
      undo, UndoState::Shared([target](ISharedModel&) { target->StorageInfo.reset(); }));
}

// Moves nothing, whatever its name suggests: it removes mobs that stand, or have their spawn
// place, where the new object was put, and only when no free cell can be reached from there. It
// runs after the object is in the grid, so the search already sees the cells it takes.
SceneWrapper::UndoPtr SceneWrapper::TryMoveWhenPlacing(const SceneObject& sceneObject) {
  const auto data = StaticDataNow();
  const auto type = SceneWrapperTypeOf(sceneObject, data.get());
  // A facade floor boxes nobody in: the search below counts a cell that holds only a floor as
  // free.
  if (type && type->IsFacadePart() && type->BuildingInfo->FacadePartInfo->IsFloor()) {
    return UndoState::EmptyShared();
  }
  const Scene::Objects* objects = Objects();
  if (!objects) return UndoState::EmptyShared();
  // The passes over mobs by their place, then by their spawn place, in one walk of the table:
  // the marks by spawn place follow all those by place, as two passes would order them, and an
  // id is marked once. The players' pass marks nothing and its search changes nothing, so it is
  // not walked.
  const SceneObjectPlace* spot = sceneObject.Place.get();
  // True when the place is the new object's own spot and the search from its cell finds nothing.
  // The cheap comparison comes first, so the search runs only for the few places that match.
  const auto boxed = [&](const SceneObjectPlace* place) {
    if (!SceneWrapperSamePosition(place, spot)) return false;
    return !NearestFreePlaceOrDefault(TruncateToInt32(place->X()), TruncateToInt32(place->Y()))
                .has_value();
  };
  std::vector<int32_t> marked;
  std::vector<int32_t> markedBySpawn;
  for (const auto& [id, object] : *objects) {
    if (!object || object.get() == &sceneObject || !object->IsMob()) continue;
    if (boxed(object->Place.get())) marked.push_back(id);
    // A mob is marked for its spawn place even when it stands elsewhere at the moment.
    if (boxed(object->MobInfo->SpawnPlace.get())) markedBySpawn.push_back(id);
  }
  // With 3 and 7 marked by place and 5 and 7 by spawn place, the result is 3, 7, 5. Without the
  // test, 7 would be removed twice and the second RemoveObject would throw, as the id is no longer
  // there.
  for (int32_t id : markedBySpawn) {
    if (std::find(marked.begin(), marked.end(), id) == marked.end()) marked.push_back(id);
  }
  UndoPtr undo = UndoState::EmptyShared();
  // Removal waits until the walk is over, because it changes the table that the loop above
  // iterates.
  for (int32_t id : marked) UndoState::SaveTo(RemoveObject(id), undo);
  return undo;
}

// Returns the first free cell in the order of the walk, which need not be the one at the least
// distance. From (5, 5) it tries (5, 6); if that is taken, it goes on to (5, 7) before it ever
// looks at (4, 5).
std::optional<Vec2Int> SceneWrapper::NearestFreePlaceOrDefault(int32_t x, int32_t y) const {
  // Depth first over an explicit stack, visiting the neighbours of every cell in the order (x,
  // y + 1), (x - 1, y), (x, y - 1), (x + 1, y); the start cell itself is not a candidate.
  static constexpr int32_t kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  std::set<std::pair<int32_t, int32_t>> visited;
  struct Frame {
    int32_t x;
    int32_t y;
    int32_t next;  // the neighbour to try next
  };
  std::vector<Frame> stack{{x, y, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == 4) {
      stack.pop_back();
      continue;
    }
    // Computed in 64 bits, so a step beyond the edge of the int32 range is caught below instead of
    // overflowing.
    const int64_t cx = int64_t{frame.x} + kSteps[frame.next][0];
    const int64_t cy = int64_t{frame.y} + kSteps[frame.next][1];
    // Advanced before the push further down, which may reallocate the stack and leave `frame`
    // dangling. It also has to happen before each `continue`, or the same neighbour would be tried
    // forever.
    ++frame.next;
    if (cx < std::numeric_limits<int32_t>::min() || cx > std::numeric_limits<int32_t>::max() ||
        cy < std::numeric_limits<int32_t>::min() || cy > std::numeric_limits<int32_t>::max()) {
      continue;
    }
    const auto cellX = static_cast<int32_t>(cx);
    const auto cellY = static_cast<int32_t>(cy);
    // These two tests make the walk end: it stays inside the bounds and enters a taken cell only
    // once.
    if (IsOutOfBounds(cellX, cellY) || visited.contains({cellX, cellY})) continue;
    // Without a grid every cell inside the bounds counts as free, so the first such neighbour is
    // the answer.
    const SceneGridTile tile = _grid ? _grid->Tile(cellX, cellY) : SceneGridTile::Free;
    // The Floor bit is masked off first: a bare floor is free, while any other bit makes the cell
    // taken.
    if ((static_cast<int32_t>(tile) & ~static_cast<int32_t>(SceneGridTile::Floor)) == 0) {
      return Vec2Int(cellX, cellY);
    }
    visited.insert({cellX, cellY});
    stack.push_back({cellX, cellY, 0});
  }
  return std::nullopt;
}

// Takes the object out of the table, the grid and the attackers map, then removes its storage, and
// gathers the undo of each step. The undo keeps the object alive so that the same instance can go
// back under the same id.
SceneWrapper::UndoPtr SceneWrapper::RemoveObject(const std::shared_ptr<SceneObject>& sceneObject) {
  if (!sceneObject) throw base::ArgumentNullException("sceneObject");
  const int32_t id = sceneObject->Id;
  Scene::Objects& objects = ObjectTable();
  objects.Remove(id);
  if (_grid) _grid->Remove(*sceneObject);
  const std::weak_ptr<SceneWrapper> weak =
      std::static_pointer_cast<SceneWrapper>(shared_from_this());
  UndoPtr undo = UndoState::Shared([weak, sceneObject, id](ISharedModel&) {
    const auto self = weak.lock();
    if (!self) return;
    // The id is written back as well, since adding the object elsewhere would have overwritten it.
    sceneObject->Id = id;
    self->ObjectTable().Set(id, sceneObject);
    if (self->_grid) self->_grid->Place(*sceneObject);
    self->OnChangedImpl().Enqueue();
  });
  UndoState::SaveTo(
      _attackers->Remove(id, [this](int32_t attackedId) { RaiseAttackersChanged(attackedId); }),
      undo);
  if (sceneObject->StorageInfo) {
    InventoryWrapper* inventory = InventoryImpl();
    if (!inventory) throw base::InvalidOperationException("The scene has no item container.");
    UndoState::SaveTo(inventory->RemoveStorage(sceneObject->StorageInfo->StorageId), undo);
  }
  OnChangedImpl().Enqueue();
  return undo;
}

SceneWrapper::UndoPtr SceneWrapper::RemoveObject(int32_t id) {
  auto sceneObject = Object(id);
  if (!sceneObject) {
    throw core::LogicException("Didn't found object with id [ {0} ] on {1} scene.", id,
                               _scene->TypeId);
  }
  return RemoveObject(sceneObject);
}

// Writes the place and its time together, because ValidateNextPlace works out the speed from both.
// Nothing is validated here, and neither the grid nor the revision is touched.
SceneWrapper::UndoPtr SceneWrapper::SetPlace(SceneObject& sceneObject,
                                             std::shared_ptr<SceneObjectPlace> place,
                                             base::DateTime now) {
  BattleObjectParameters& parameters = BattleParametersOf(sceneObject);
  struct Former {
    SceneObject* sceneObject;
    BattleObjectParameters* parameters;
    std::shared_ptr<SceneObjectPlace> place;
    base::DateTime changedAt;
  };
  // Keeping the pointer to the former place is enough to restore it, since the place is replaced
  // as a whole and not edited.
  Former former{&sceneObject, &parameters, sceneObject.Place, parameters.LastPositionChangedAt};
  sceneObject.Place = std::move(place);
  parameters.LastPositionChangedAt = now;
  // The records are the model's, alive while its undo states are.
  return UndoState::Shared<Former>(std::move(former), [](ISharedModel&, const Former& before) {
    before.sceneObject->Place = before.place;
    before.parameters->LastPositionChangedAt = before.changedAt;
  });
}

SceneWrapper::UndoPtr SceneWrapper::TrySetPlayerPlace(std::shared_ptr<SceneObjectPlace> place,
                                                      base::DateTime now) {
  // No place, or no player in the scene, means there is nothing to set; both give an empty undo
  // instead of an error.
  if (!place) return UndoState::EmptyShared();
  const auto player = Player();
  if (!player) return UndoState::EmptyShared();
  return SetPlace(*player, std::move(place), now);
}

// Sends the mobs back to their spawn places and breaks off their attacks. It gives no undo and
// leaves the time of the last position change as it was.
void SceneWrapper::ResetMobs() {
  for (const auto& mob : Mobs()) {
    // Cloned so that the mob's place and its spawn place stay separate records; a mob without a
    // spawn place stays where it is.
    if (mob->MobInfo->SpawnPlace) mob->Place = mob->MobInfo->SpawnPlace->Clone();
    // Only an attack is broken off; other states are kept. The next state is dropped too, so that
    // nothing queued behind the attack still follows.
    if (SceneWrapperAttacking(*mob)) {
      mob->StateInfo->CurrentState = SceneObjectState::CreateNothing();
      mob->StateInfo->NextState.reset();
    }
  }
}

bool SceneWrapper::IsStorageEmpty(const SceneObject& sceneObject) const {
  // An object without a storage does not count as having an empty one, and neither does one whose
  // storage cannot be found. ClearEmptyCorpses therefore leaves such corpses in place.
  if (!sceneObject.StorageInfo) return false;
  InventoryWrapper* inventory = InventoryImpl();
  const auto storage = inventory ? inventory->Storage(sceneObject.StorageInfo->StorageId) : nullptr;
  return storage && storage->IsEmpty();
}

void SceneWrapper::ClearEmptyCorpses() {
  std::vector<std::shared_ptr<SceneObject>> corpses;
  // Players' corpses stay in the scene even when they are empty.
  for (const auto& object : Filter([](const SceneObject&so, const StaticData*) {
         return so.IsCorpse() && !IsPlayerCorpse(so);
       })) {
    if (IsStorageEmpty(*object)) corpses.push_back(object);
  }
  // Removal comes after the walk, as it changes the table the view reads. The undo states are
  // discarded, so the clearing cannot be taken back through them.
  for (auto corpse = corpses.rbegin(); corpse != corpses.rend(); ++corpse) {
    (void)RemoveObject(*corpse);
  }
}

// Takes a dead object out of the scene and, for a player or a mob, puts a corpse where it was.
// Returns the corpse, or null when there is none. The owner is still read after its removal, for
// its place and its loot, so pass a pointer held outside the table and not a reference to the
// table's own entry.
std::shared_ptr<SceneObject> SceneWrapper::ProcessDied(const std::shared_ptr<SceneObject>& owner) {
  if (!owner) throw base::ArgumentNullException("owner");
  // The corpse's type is resolved first. Without its row the dead object still leaves the scene,
  // and the missing corpse is reported with a full refresh.
  std::optional<SceneObjectTypeId> corpseTypeId;
  // Stays empty unless a corpse was due and could not be made. An object that is neither player
  // nor mob is removed with no corpse and no report.
  std::string noCorpse;
  const auto data = StaticDataNow();
  if (owner->IsPlayer()) {
    corpseTypeId = SceneObjectTypeId::PlayerCorpse;
  } else if (owner->IsMob()) {
    const auto type = SceneWrapperTypeOf(*owner, data.get());
    if (!type || !type->MobInfo) {
      noCorpse =
          base::Format("Mob type {0} has no corpse type.", static_cast<int32_t>(owner->TypeId));
    } else {
      corpseTypeId = type->MobInfo->CorpseTypeId;
    }
  }
  std::shared_ptr<const SceneObjectType> corpseType;
  if (corpseTypeId) {
    corpseType = data && data->UserScene ? data->UserScene->Object(*corpseTypeId) : nullptr;
    if (!corpseType) {
      noCorpse =
          base::Format("Corpse type {0} was not found.", static_cast<int32_t>(*corpseTypeId));
    }
  }
  (void)RemoveObject(owner);
  if (!noCorpse.empty()) ReportSkippedSceneEventStep("NEventDie", *owner, *this, noCorpse);
  if (!corpseType) return nullptr;
  std::shared_ptr<SceneObject> corpse;
  (void)CreateObject(*corpseType, RoundedToSceneBounds(owner->Place), corpse);
  // CreateObject has already made the corpse's storage, which the loot needs; a loot that fails is
  // reported and the corpse is still returned.
  PutMobLootIntoCorpse(*this, InventoryImpl(), *owner, *corpse);
  // Reached only when a corpse was created; the earlier return for a missing corpse type skips it.
  OnDied();
  return corpse;
}

// Brings a place that lies in the exit margin or beyond it back to the nearest inner cell. A place
// already inside is returned as the same record, with its fractions kept, so the corpse then
// shares it with the dead object.
std::shared_ptr<SceneObjectPlace> SceneWrapper::RoundedToSceneBounds(
    const std::shared_ptr<SceneObjectPlace>& place) const {
  if (!place) return place;
  const int32_t x = TruncateToInt32(place->X());
  const int32_t y = TruncateToInt32(place->Y());
  if (!IsOutOfBounds(x, y)) return place;
  const int32_t offset = _scene->ExitOffset;
  // Each axis starts from its old value, so only the one that is out of bounds changes. With a
  // SizeX of 50 and an offset of 2, x = 49.5 becomes 47 and x = 1 becomes 2, while a y of 10.4
  // that lies inside stays 10.4.
  double newX = place->X();
  double newY = place->Y();
  if (x < offset) {
    newX = offset;
  } else if (int64_t{x} >= int64_t{_scene->SizeX} - offset) {
    // One less than the limit, because the upper bound is exclusive.
    newX = static_cast<double>(int64_t{_scene->SizeX} - offset - 1);
  }
  if (y < offset) {
    newY = offset;
  } else if (int64_t{y} >= int64_t{_scene->SizeY} - offset) {
    newY = static_cast<double>(int64_t{_scene->SizeY} - offset - 1);
  }
  return SceneObjectPlace::Create(newX, newY, place->Angle);
}

bool SceneWrapper::IsOutOfBounds(int32_t x, int32_t y) const noexcept {
  const int64_t offset = _scene->ExitOffset;
  // The lower bound is inclusive and the upper one exclusive: with a SizeX of 50 and an offset of
  // 2, columns 2 to 47 are inside, while 1 and 48 are out. The 64-bit subtraction cannot overflow.
  return x < offset || x >= int64_t{_scene->SizeX} - offset || y < offset ||
         y >= int64_t{_scene->SizeY} - offset;
}

}  // namespace game
