#pragma once

// One scene of a user over its record, as the rules shared with the server see it: the record's
// identity and size, the building grid, who attacks whom, the objects by category, the lookups
// and the checks that commands and timed events run, and the changes of the object set. The
// record belongs to the user's data and is read and written in place; the wrapper only refers to
// it, and is pointed at a new record when a full update brings one. The grid and the attackers
// map are derived from the record: they are rebuilt whenever the record is merged or replaced
// (RebuildIndexes).
//
// Threads: the model's thread only, reads under the model's read guard and changes under its
// edit guard; the wrapper has no locks. The category lists are lazy views: enumerate them under
// the guard that obtained them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/attackers_map.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"
#include "game/models/gameplay/modules/scenes/scene.h"

namespace game {

class IGameplayModelReadonly;
class IInventoryWrapperReadonly;
class INormalizer;
class ISharedGameData;
class ISharedModel;
class InventoryWrapper;
struct SceneObjectType;
struct SceneType;
struct StaticData;
template <class TModel>
class IUndoState;

enum class SceneKind : int32_t {
  Sector = 0,
  Pve = 1,
  Wizard = 2,  // the onboarding scene
  Pvp = 3,
};

// A live filter over a scene's objects, in the order of the scene's table: every enumeration
// tests the objects anew. Valid while the record and the static data it was made with live.
class SceneObjectsView {
 public:
  using Predicate = bool (*)(const SceneObject& sceneObject, const StaticData* staticData);

  class Iterator {
   public:
    using Inner = Scene::Objects::const_iterator;
    using value_type = std::shared_ptr<SceneObject>;
    using difference_type = std::ptrdiff_t;
    using reference = const std::shared_ptr<SceneObject>&;

    Iterator() = default;
    Iterator(Inner at, Inner end, const SceneObjectsView* view) : _at(at), _end(end), _view(view) {
      Skip();
    }
    reference operator*() const { return _at->second; }
    Iterator& operator++() {
      ++_at;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }

   private:
    void Skip() {
      while (_at != _end && !_view->Accepts(_at->second)) ++_at;
    }

    Inner _at{};
    Inner _end{};
    const SceneObjectsView* _view = nullptr;
  };

  SceneObjectsView(const Scene::Objects* objects, std::shared_ptr<const StaticData> staticData,
                   Predicate predicate)
      : _objects(objects), _staticData(std::move(staticData)), _predicate(predicate) {}

  Iterator begin() const;
  Iterator end() const;
  bool empty() const { return begin() == end(); }

 private:
  bool Accepts(const std::shared_ptr<SceneObject>& sceneObject) const {
    return sceneObject && _predicate(*sceneObject, _staticData.get());
  }

  const Scene::Objects* _objects;  // null for a record without objects
  std::shared_ptr<const StaticData> _staticData;
  Predicate _predicate;
};

class ISceneWrapperReadonly {
 public:
  using ObjectPredicate = std::function<bool(const SceneObject&)>;

  virtual ~ISceneWrapperReadonly() = default;

  // The object set changed; and an object's attackers changed (the attacked object, null when it
  // is gone). Handlers subscribe through the read-only face.
  virtual core::Event<IGameplayModelReadonly>& OnChanged() const = 0;
  virtual core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnAttackersChanged()
      const = 0;

  virtual int32_t Id() const = 0;
  virtual SceneTypeId TypeId() const = 0;
  // The static scene type, looked up once; null when the static data had no row.
  virtual const std::shared_ptr<const SceneType>& Type() const = 0;
  virtual SceneKind Kind() const = 0;
  // The layout file and map of the scene's template; empty without a template.
  virtual std::string FileId() const = 0;
  virtual std::string MapId() const = 0;
  // (SizeX, SizeY) in cells.
  virtual Vec2Int Size() const = 0;
  virtual int32_t ExitOffset() const = 0;
  virtual const IInventoryWrapperReadonly* Inventory() const = 0;
  // InvalidOperationException while the grid has not been built (no static data yet).
  virtual const SceneGridReadOnly& Grid() const = 0;
  // The scene's objects by id, live; null when the record has none.
  virtual const Scene::Objects* Objects() const = 0;

  // Live category filters, in the order of the scene's table.
  virtual SceneObjectsView Players() const = 0;
  virtual SceneObjectsView Mobs() const = 0;
  virtual SceneObjectsView Resources() const = 0;
  // Treasures and corpses.
  virtual SceneObjectsView Storages() const = 0;
  virtual SceneObjectsView BuildingsExceptFurniture() const = 0;
  // Furniture that is neither a trap nor a spawner.
  virtual SceneObjectsView Furniture() const = 0;
  virtual SceneObjectsView Spawners() const = 0;
  virtual SceneObjectsView Traps() const = 0;
  virtual SceneObjectsView Decorations() const = 0;
  virtual SceneObjectsView Portals() const = 0;

  // The ids of the objects attacking the object now; null when none was ever entered.
  virtual const AttackersMap::Attackers* GetAttackers(int32_t attackedId) const = 0;

  // Lookups: null when nothing matches.
  virtual std::shared_ptr<SceneObject> Object(int32_t id) const = 0;
  virtual std::shared_ptr<SceneObject> Object(SceneObjectTypeId typeId) const = 0;
  virtual std::shared_ptr<SceneObject> Object(const ObjectPredicate& predicate) const = 0;
  // The user's player for the user's own container id; otherwise the first object whose storage
  // info names the storage (the container id is not compared then).
  virtual std::shared_ptr<SceneObject> Object(int32_t containerId, int32_t storageId) const = 0;
  // The same, or LogicException 171.
  virtual std::shared_ptr<SceneObject> RequiredObject(int32_t id) const = 0;
  virtual std::shared_ptr<SceneObject> RequiredObject(SceneObjectTypeId typeId) const = 0;
  virtual std::shared_ptr<SceneObject> RequiredObject(const ObjectPredicate& predicate) const = 0;
  // The first object with player info of the user (the signed-in one by default).
  virtual std::shared_ptr<SceneObject> Player() const = 0;
  virtual std::shared_ptr<SceneObject> Player(int64_t userId) const = 0;
  // The same, or LogicException (code 0) "Player with id '{0}' was not found.".
  virtual std::shared_ptr<SceneObject> RequiredPlayer() const = 0;
  virtual std::shared_ptr<SceneObject> RequiredPlayer(int64_t userId) const = 0;

  virtual bool Contains(SceneObjectTypeId typeId) const = 0;
  // The type itself or one of its lower or higher levels; the lower levels; the higher levels.
  // The id forms look the type up first and answer false without a row.
  virtual bool ContainsAnyLevelOf(SceneObjectTypeId typeId) const = 0;
  virtual bool ContainsAnyLevelOf(const SceneObjectType& type) const = 0;
  virtual bool ContainsLowerLevelOf(SceneObjectTypeId typeId) const = 0;
  virtual bool ContainsLowerLevelOf(const SceneObjectType& type) const = 0;
  virtual bool ContainsHigherLevelOf(SceneObjectTypeId typeId) const = 0;
  virtual bool ContainsHigherLevelOf(const SceneObjectType& type) const = 0;

  // LogicException 150 when the gap between the two footprints is above the distance (the
  // static MaxInteractionDistance where none is given). A missing place is the object's own.
  virtual void ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                                const SceneObject& second, const SceneObjectPlace* secondPlace,
                                double maxDistance) const = 0;
  virtual void ValidateDistance(const SceneObject& first, const SceneObject& second) const = 0;
  virtual void ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                                const SceneObject& second,
                                const SceneObjectPlace* secondPlace) const = 0;
  virtual void ValidateDistance(const SceneObject& first, const SceneObject& second,
                                double maxDistance) const = 0;
  // Between the user's player (required) at playerPlace and the object.
  virtual void ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace,
                                        const SceneObject& sceneObject) const = 0;
  virtual void ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace,
                                        const SceneObject& sceneObject,
                                        const SceneObjectPlace* objectPlace) const = 0;
  // Whether the object may move to the place at now: inside the scene, not stamped later than
  // now, and not faster than its current speed. LogicException (code 0) otherwise.
  virtual void ValidateNextPlace(const SceneObject& sceneObject, const SceneObjectPlace& place,
                                 base::DateTime now) const = 0;
  // Nothing without a place; else ValidateNextPlace of the user's player (required).
  virtual void ValidateNextPlayerPlace(const SceneObjectPlace* place, base::DateTime now) const = 0;
};

class SceneWrapper : public GameplayWrapper<ISharedModel>, public virtual ISceneWrapperReadonly {
 public:
  using UndoPtr = std::shared_ptr<const IUndoState<ISharedModel>>;

  // Making, rebinding and dropping a wrapper raise SceneObjectsRevision.
  ~SceneWrapper() override;

  const std::shared_ptr<Scene>& Data() const noexcept { return _scene; }
  // Points the wrapper at a new record of the same scene and rebuilds its indexes.
  void SetData(std::shared_ptr<Scene> scene);
  // Whether the record is of the scene (id and type) the wrapper was made for; a record merged
  // in place may have become another scene.
  bool IsOfScene(const Scene& record) const noexcept {
    return record.Id == _sceneId && record.TypeId == _sceneTypeId;
  }
  // After the record was merged or replaced: the grid (when it was built) and the attackers map
  // made anew from the record's objects.
  void RebuildIndexes();
  // Replaces the grid by a new one built from the scene; left unbuilt without static data.
  void ResetGrid();
  int64_t UserId() const noexcept { return _userId; }

  core::Event<IGameplayModelReadonly>& OnChanged() const override { return OnChangedImpl(); }
  core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnAttackersChanged()
      const override {
    return OnAttackersChangedImpl();
  }

  int32_t Id() const override { return _scene->Id; }
  SceneTypeId TypeId() const override { return _scene->TypeId; }
  const std::shared_ptr<const SceneType>& Type() const override { return _type; }
  SceneKind Kind() const override { return _kind; }
  std::string FileId() const override;
  std::string MapId() const override;
  Vec2Int Size() const override { return {_scene->SizeX, _scene->SizeY}; }
  int32_t ExitOffset() const override { return _scene->ExitOffset; }
  const IInventoryWrapperReadonly* Inventory() const override;
  InventoryWrapper* Inventory() { return InventoryImpl(); }
  const SceneGridReadOnly& Grid() const override;
  SceneGrid& Grid();
  const Scene::Objects* Objects() const override;

  SceneObjectsView Players() const override;
  SceneObjectsView Mobs() const override;
  SceneObjectsView Resources() const override;
  SceneObjectsView Storages() const override;
  SceneObjectsView BuildingsExceptFurniture() const override;
  SceneObjectsView Furniture() const override;
  SceneObjectsView Spawners() const override;
  SceneObjectsView Traps() const override;
  SceneObjectsView Decorations() const override;
  SceneObjectsView Portals() const override;

  std::shared_ptr<SceneObject> Object(int32_t id) const override { return _scene->Object(id); }
  std::shared_ptr<SceneObject> Object(SceneObjectTypeId typeId) const override;
  std::shared_ptr<SceneObject> Object(const ObjectPredicate& predicate) const override;
  std::shared_ptr<SceneObject> Object(int32_t containerId, int32_t storageId) const override;
  std::shared_ptr<SceneObject> RequiredObject(int32_t id) const override;
  std::shared_ptr<SceneObject> RequiredObject(SceneObjectTypeId typeId) const override;
  std::shared_ptr<SceneObject> RequiredObject(const ObjectPredicate& predicate) const override;
  std::shared_ptr<SceneObject> Player() const override { return Player(_userId); }
  std::shared_ptr<SceneObject> Player(int64_t userId) const override;
  std::shared_ptr<SceneObject> RequiredPlayer() const override { return RequiredPlayer(_userId); }
  std::shared_ptr<SceneObject> RequiredPlayer(int64_t userId) const override;

  bool Contains(SceneObjectTypeId typeId) const override;
  bool ContainsAnyLevelOf(SceneObjectTypeId typeId) const override;
  bool ContainsAnyLevelOf(const SceneObjectType& type) const override;
  bool ContainsLowerLevelOf(SceneObjectTypeId typeId) const override;
  bool ContainsLowerLevelOf(const SceneObjectType& type) const override;
  bool ContainsHigherLevelOf(SceneObjectTypeId typeId) const override;
  bool ContainsHigherLevelOf(const SceneObjectType& type) const override;

  void ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                        const SceneObject& second, const SceneObjectPlace* secondPlace,
                        double maxDistance) const override;
  void ValidateDistance(const SceneObject& first, const SceneObject& second) const override;
  void ValidateDistance(const SceneObject& first, const SceneObjectPlace* firstPlace,
                        const SceneObject& second,
                        const SceneObjectPlace* secondPlace) const override;
  void ValidateDistance(const SceneObject& first, const SceneObject& second,
                        double maxDistance) const override;
  void ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace,
                                const SceneObject& sceneObject) const override;
  void ValidateDistanceToPlayer(const SceneObjectPlace* playerPlace, const SceneObject& sceneObject,
                                const SceneObjectPlace* objectPlace) const override;
  void ValidateNextPlace(const SceneObject& sceneObject, const SceneObjectPlace& place,
                         base::DateTime now) const override;
  void ValidateNextPlayerPlace(const SceneObjectPlace* place, base::DateTime now) const override;

  // Attackers: the set of an object's attackers, null when none was ever entered. Adding and
  // removing a pair raise OnAttackersChanged with the attacked object (removing only when the
  // pair was there); neither is undoable.
  const AttackersMap::Attackers* GetAttackers(int32_t attackedId) const override;
  void AddAttacker(int32_t attackedId, int32_t attackerId);
  void RemoveAttacker(int32_t attackedId, int32_t attackerId);

  // Object changes. Every change but ResetMobs, ClearEmptyCorpses and ProcessDied returns the
  // undo state that puts the scene back exactly.
  //
  // A new object of the type at the place itself, stamped with the user's normalization time,
  // added under a fresh id with its storage; the second form hands the object out.
  UndoPtr CreateObject(const SceneObjectType& type, std::shared_ptr<SceneObjectPlace> place);
  UndoPtr CreateObject(const SceneObjectType& type, std::shared_ptr<SceneObjectPlace> place,
                       std::shared_ptr<SceneObject>& created);
  // Under NextObjectId, which grows by one, then clears the object's spot. LogicException (code
  // 0), before any change, when the counter is exhausted or its id is already in use.
  UndoPtr AddObject(const std::shared_ptr<SceneObject>& sceneObject);
  // Into the table under the id and onto the grid; LogicException (code 0), before any change,
  // when the id is in use.
  virtual UndoPtr AddObject(const std::shared_ptr<SceneObject>& sceneObject, int32_t id);
  // A new storage of the type's storage type for an object whose type has storage info.
  UndoPtr TryCreateStorage(SceneObject& sceneObject);
  // Clears the spot of a placed object: mobs that find no free cell near it are removed.
  UndoPtr TryMoveWhenPlacing(const SceneObject& sceneObject);
  // Out of the table, the grid and the attackers map, with its storage.
  UndoPtr RemoveObject(const std::shared_ptr<SceneObject>& sceneObject);
  // LogicException (code 0) "Didn't found object with id [ {id} ] on {type} scene." without one.
  UndoPtr RemoveObject(int32_t id);
  // The place itself and the battle numbers' LastPositionChangedAt.
  UndoPtr SetPlace(SceneObject& sceneObject, std::shared_ptr<SceneObjectPlace> place,
                   base::DateTime now);
  // SetPlace of the user's player; nothing without a place or a player.
  UndoPtr TrySetPlayerPlace(std::shared_ptr<SceneObjectPlace> place, base::DateTime now);
  // Every mob back at a copy of its spawn place; an attacking mob idle. Not undoable, no event.
  void ResetMobs();
  // Removes the corpses whose storage exists and is empty, except players' corpses.
  void ClearEmptyCorpses();
  bool IsStorageEmpty(const SceneObject& sceneObject) const;
  static bool IsPlayerCorpse(const SceneObject& sceneObject) noexcept {
    return sceneObject.TypeId == SceneObjectTypeId::PlayerCorpse;
  }
  // Removes the dead object and, for a player or a mob, makes its corpse (with the mob's loot)
  // and returns it. Not undoable.
  virtual std::shared_ptr<SceneObject> ProcessDied(const std::shared_ptr<SceneObject>& owner);
  // The place itself when its cell is playable, else a copy moved onto the nearest playable cell.
  std::shared_ptr<SceneObjectPlace> RoundedToSceneBounds(
      const std::shared_ptr<SceneObjectPlace>& place) const;
  bool IsOutOfBounds(int32_t x, int32_t y) const noexcept;
  // The free cell nearest to (x, y) in the search's order (a Free or Floor tile in the playable
  // area), depth first; none when every reachable cell is taken.
  std::optional<Vec2Int> NearestFreePlaceOrDefault(int32_t x, int32_t y) const;

 protected:
  // ArgumentNullException for a missing record. `gameData` may be absent (then CreateObject
  // fails); the scene type is looked up now.
  SceneWrapper(ISharedModel& model, int64_t userId, std::shared_ptr<ISharedGameData> gameData,
               std::shared_ptr<Scene> scene, SceneKind kind);

  virtual core::Event<IGameplayModelReadonly>& OnChangedImpl() const = 0;
  virtual core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>&
  OnAttackersChangedImpl() const = 0;
  virtual InventoryWrapper* InventoryImpl() const = 0;
  // The user's scenes' changed event after a death.
  virtual void OnDied() {}
  // The object's live battle numbers as the user sees them (SceneObject::GetBattleParameters).
  virtual BattleObjectParameters& BattleParametersOf(const SceneObject& sceneObject) const = 0;

  std::shared_ptr<const StaticData> StaticDataNow() const;
  core::Dep<INormalizer> Normalizer;  // pulled by the constructor, for its period

 private:
  SceneObjectsView Filter(SceneObjectsView::Predicate predicate) const;
  // The record's objects for a change: raises SceneObjectsRevision.
  Scene::Objects& ObjectTable();
  void RaiseAttackersChanged(int32_t attackedId);
  // The object's allowed speed: the user's equipment's current speed.
  double CurrentSpeed(const SceneObject& sceneObject) const;

  std::unique_ptr<SceneGrid> _grid;  // made by ResetGrid
  std::shared_ptr<Scene> _scene;
  std::shared_ptr<AttackersMap> _attackers;
  const int64_t _userId;
  const std::shared_ptr<ISharedGameData> _gameData;
  std::shared_ptr<const SceneType> _type;
  const SceneKind _kind;
  const int32_t _sceneId;  // the scene the wrapper was made for
  const SceneTypeId _sceneTypeId;
};

}  // namespace game
