#pragma once

// One of the signed-in player's scenes: the shared scene rules over the player's model, with the
// scene's events, its item container's wrapper and its availability record.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"
#include "game/models/gameplay/modules/scenes/scene_availability.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

namespace game {

class CompositeStorageWrapper;
class IGameplayModel;
class SceneAvailability;
class SceneAvailabilityReadonly;
class ServerSettingsService;
class SpInventoryWrapper;
struct Resources;
struct SceneObjectPlace;
struct SceneObjectType;
struct ScenesGroup;
struct UserGameData;

// What readers see of one of the player's own scenes: the location's state, the build mode and
// target of the build screens, and the checks of building, removing and upgrading.
class ISpSceneWrapperReadonly : public virtual ISceneWrapperReadonly {
 public:
  // The build mode or the build target changed; the argument is the target object or null.
  virtual core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnBuildTargetChanged()
      const = 0;
  // The availability of the scene's resources for the player.
  virtual const SceneAvailabilityReadonly* Availability() const = 0;

  // Until when a PvE location stays active, and the group of locations it belongs to.
  virtual std::optional<base::DateTime> ActiveUntil() const = 0;
  virtual std::optional<int32_t> GroupId() const = 0;
  virtual bool IsBuildMode() const = 0;
  // The build list open on the build screens; none while build mode is off.
  virtual std::optional<int32_t> BuildMode() const = 0;
  // An object id, a furniture item id or an object type id (0: none), by the two flags below.
  virtual std::optional<int32_t> BuildTargetId() const = 0;
  virtual bool IsExistingBuildingTarget() const = 0;
  virtual bool IsItemBuildTarget() const = 0;
  // The scene type is an event location.
  virtual bool IsEvent() const = 0;
  // The scene's id is the player's sector's.
  virtual bool IsSector() const = 0;
  // The player has a PvP scene and its id is this scene's.
  virtual bool IsPvp() const = 0;
  // The build screens' options (None 0, WithoutWalls 1).
  virtual int32_t BuildModeSettings() const = 0;
  // The objects of the type's whole level chain: its own type and every lower and higher level.
  virtual int32_t GetPlacedObjectsCount(SceneObjectTypeId typeId) const = 0;
  // The scene holds no objects.
  virtual bool IsCleared() const = 0;

  // The existing object targeted; null without an object target. LogicException (code 0)
  // "Building target not found" when the object is gone.
  virtual std::shared_ptr<SceneObject> GetBuildTarget() const = 0;
  // The object type the target builds; null without a target or for type 0.
  virtual std::shared_ptr<const SceneObjectType> GetBuildTargetType() const = 0;

  // The placement searches: null or none when nothing fits.
  virtual std::shared_ptr<SceneObjectPlace> GetNearestPlaceForBuild(
      const SceneObjectType& type, const SceneObjectPlace* place) const = 0;
  virtual std::shared_ptr<SceneObjectPlace> GetNextPlaceForFloor(
      const SceneObjectType& type, const SceneObjectPlace* place,
      int32_t maxSearchDistant) const = 0;
  virtual std::shared_ptr<SceneObjectPlace> GetNextPlaceForWall(const SceneObjectType& type,
                                                                const SceneObjectPlace* place,
                                                                int32_t maxSearchDistant) const = 0;
  virtual std::optional<int32_t> GetPlaceAngle(const SceneObjectType& type, double x,
                                               double y) const = 0;
  virtual std::optional<int32_t> GetMoveAngle(const SceneObjectType& type,
                                              const SceneObjectPlace& place, double x,
                                              double y) const = 0;
  virtual bool CanPlace(const SceneObjectType& type, double x, double y, double angle) const = 0;
  // Whether the type fits anywhere in the scene now.
  virtual bool CanPlace(const SceneObjectType& type) const = 0;

  // The level of the development type that the scene's objects reach; 0 for none.
  virtual int32_t DevelopmentLevel(SceneDevelopmentTypeId typeId) const = 0;

  // LogicException (code 3) unless IsSector.
  virtual void EnsureIsSector() const = 0;
  // Throws what ValidatePlacement at the place gives.
  virtual void EnsureCanPlace(const SceneObjectType& type, const SceneObjectPlace& place) const = 0;
  // The checks return the failure to throw, or nothing.
  virtual std::optional<core::LogicException> ValidateRemove(int32_t id) const = 0;
  virtual std::optional<core::LogicException> ValidatePlacement(const SceneObjectType& type,
                                                                double x, double y,
                                                                double angle) const = 0;
  virtual std::optional<core::LogicException> ValidateFloor(const SceneObjectType& type, double x,
                                                            double y, double angle) const = 0;
  virtual std::optional<core::LogicException> ValidatePlacedCount(const SceneObjectType& type,
                                                                  int32_t count) const = 0;
  virtual std::optional<core::LogicException> ValidateMovement(const SceneObjectType& type,
                                                               const SceneObjectPlace& place,
                                                               double x, double y,
                                                               double angle) const = 0;
  virtual std::optional<core::LogicException> ValidateUpgrade(
      const SceneObject& sceneObject) const = 0;
  virtual std::optional<core::LogicException> ValidateUpgradeWithResources(
      const SceneObject& sceneObject) const = 0;
  // Not enough ingredients (104) at the object's upgrade source; the source's LogicException
  // (code 0) is thrown for an object of no known source kind.
  virtual std::optional<core::LogicException> ValidateUpgradeWithItems(
      const SceneObject& sceneObject) const = 0;
  // The crystals that stand in for the ingredients missing from the object's upgrade slots.
  // The storage lookup's LogicException when the object has no storage.
  virtual game::Resources UpgradePrice(const SceneObject& sceneObject) const = 0;
  // The scene's cell on the world map; the map's LogicException when it has none.
  virtual std::shared_ptr<Vec2IntRef> Position() const = 0;
  // LogicException (code 0) unless no group is given or the group's entrance is this scene.
  virtual void EnsureIsEntrance(const ScenesGroup* group) const = 0;
};

// The player's model is reached as IGameplayModel; the record (`gameData`) is the player's.
class SpSceneWrapper final : public SceneWrapper, public virtual ISpSceneWrapperReadonly {
 public:
  using CellCheck = std::function<bool(int32_t x, int32_t y)>;

  // `sharedGameData` is the player's record as the shared rules see it (its normalization time
  // stamps new objects). The grid is built at once when the static data service is there.
  SpSceneWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData,
                 std::shared_ptr<ISharedGameData> sharedGameData, std::shared_ptr<Scene> scene,
                 SceneKind kind);

  // Computes the availability of every object; the player's scenes call it once the wrapper's
  // neighbours exist.
  void OnCreated();

  // Points the wrapper at a new record of the same scene: the indexes and the container's
  // wrapper follow it.
  void SetData(std::shared_ptr<Scene> scene);

  // ObjectDisposedException once released.
  IGameplayModel& GameplayModel() const;

  // The availability of the scene's resources, a child made with the wrapper.
  const SceneAvailabilityReadonly* Availability() const override;
  ISceneAvailability* Availability();

  core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnBuildTargetChanged()
      const override {
    return _onBuildTargetChanged;
  }

  // The location's state, in the scene record.
  std::optional<base::DateTime> ActiveUntil() const override { return Data()->ActiveUntil; }
  void SetActiveUntil(std::optional<base::DateTime> value) { Data()->ActiveUntil = value; }
  std::optional<int32_t> GroupId() const override { return Data()->GroupId; }
  void SetGroupId(std::optional<int32_t> value) { Data()->GroupId = value; }
  bool IsEvent() const override;
  bool IsSector() const override;
  bool IsPvp() const override;
  bool IsCleared() const override;

  // The build state: the client's alone, never sent, empty in a new wrapper. The build commands
  // set it and raise OnBuildTargetChanged.
  bool IsBuildMode() const override { return _buildMode.has_value(); }
  std::optional<int32_t> BuildMode() const override { return _buildMode; }
  void SetBuildMode(std::optional<int32_t> value) noexcept { _buildMode = value; }
  std::optional<int32_t> BuildTargetId() const override { return _buildTargetId; }
  void SetBuildTargetId(std::optional<int32_t> value) noexcept { _buildTargetId = value; }
  bool IsExistingBuildingTarget() const override { return _isExistingBuildingTarget; }
  void SetIsExistingBuildingTarget(bool value) noexcept { _isExistingBuildingTarget = value; }
  bool IsItemBuildTarget() const override { return _isItemBuildTarget; }
  void SetIsItemBuildTarget(bool value) noexcept { _isItemBuildTarget = value; }
  int32_t BuildModeSettings() const override { return _buildModeSettings; }
  void SetBuildModeSettings(int32_t value) noexcept { _buildModeSettings = value; }
  std::shared_ptr<SceneObject> GetBuildTarget() const override;
  // An item target is a furniture item of the scene's furniture storage: its scene form, or
  // none when the item or its rows are gone.
  std::shared_ptr<const SceneObjectType> GetBuildTargetType() const override;
  int32_t GetPlacedObjectsCount(SceneObjectTypeId typeId) const override;

  // Placement checks over the grid with the scene's objects.
  std::optional<core::LogicException> ValidatePlacement(const SceneObjectType& type, double x,
                                                        double y, double angle) const override;
  // The type's footprint at (x, y) taken at angle 0; the angle is passed on.
  std::optional<core::LogicException> ValidateFloor(const SceneObjectType& type, double x, double y,
                                                    double angle) const override;
  std::optional<core::LogicException> ValidatePlacedCount(const SceneObjectType& type,
                                                          int32_t count) const override;
  std::optional<core::LogicException> ValidateMovement(const SceneObjectType& type,
                                                       const SceneObjectPlace& place, double x,
                                                       double y, double angle) const override;
  bool CanPlace(const SceneObjectType& type, double x, double y, double angle) const override;
  void EnsureCanPlace(const SceneObjectType& type, const SceneObjectPlace& place) const override;
  void EnsureIsSector() const override;
  void EnsureIsEntrance(const ScenesGroup* group) const override;
  // Not found (1), the grid's removal check, a type that cannot be removed (0), then by kind of
  // building: a storage that is not empty (3), a working bench (3), a stable (3), a recycler
  // that recycles or holds soft currency (0).
  std::optional<core::LogicException> ValidateRemove(int32_t id) const override;
  int32_t DevelopmentLevel(SceneDevelopmentTypeId typeId) const override;

  std::shared_ptr<Vec2IntRef> Position() const override;
  // The player's object for the transports' container; else as the shared scene finds it.
  std::shared_ptr<SceneObject> Object(int32_t containerId, int32_t storageId) const override;
  using SceneWrapper::Object;
  // The object's availability is brought up to date first, then the object is added.
  using SceneWrapper::AddObject;
  UndoPtr AddObject(const std::shared_ptr<SceneObject>& sceneObject, int32_t id) override;
  // Opens the treasure: marks it opened, takes its required keys out of its keyholes and counts
  // the loot for the daily quests and the challenges. The storage lookup's and the withdrawal's
  // failures go to the caller.
  UndoPtr Open(const std::shared_ptr<SceneObject>& chest);

  // Removes the dead object and makes its corpse; a player's corpse becomes the player's last
  // corpse, after the former one was removed. Not undoable.
  std::shared_ptr<SceneObject> ProcessDied(const std::shared_ptr<SceneObject>& owner) override;

  // The build placement search. Cells are whole (x, y); angles whole degrees.
  //
  // The angle at which the type fits at the cell: a wall's free side; furniture larger than one
  // cell the first of 180, 90, 0 and 270 that fits; else the default angle, truncated.
  std::optional<int32_t> CanPlaceWithAllAngles(const SceneObjectType& type, double x, double y,
                                               double defaultAngle) const;
  // The first side of a floor cell without a wall at whose angle the wall fits.
  std::optional<SceneGridTile> GetWallTileAngle(const SceneObjectType& type, double x,
                                                double y) const;
  std::optional<int32_t> GetPlaceAngle(const SceneObjectType& type, double x,
                                       double y) const override;
  // The first of 180, 90, 0 and 270 at which the object may move from `place` to the cell.
  std::optional<int32_t> GetMoveAngle(const SceneObjectType& type, const SceneObjectPlace& place,
                                      double x, double y) const override;
  bool CanPlace(const SceneObjectType& type) const override;
  // Without a place the first cell of the scene with an angle; else the nearest cell around
  // the place's, ring by ring, and for a wall then a free floor edge near that.
  std::shared_ptr<SceneObjectPlace> GetNearestPlaceForBuild(
      const SceneObjectType& type, const SceneObjectPlace* place) const override;
  // A free floor edge near the place, breadth first over the floor; nothing when the place's
  // own side faces floor. LogicException (code 0) "Something wrong, whole grid processed" when
  // the search outgrows the grid.
  std::shared_ptr<SceneObjectPlace> GetNextPlaceForWall(const SceneObjectType& type,
                                                        const SceneObjectPlace* place,
                                                        int32_t maxSearchDistant) const override;
  // The empty cell next to the floor near the place that touches the most floor, weighing
  // sides 2 and corners 1; the first found wins a tie.
  std::shared_ptr<SceneObjectPlace> GetNextPlaceForFloor(const SceneObjectType& type,
                                                         const SceneObjectPlace* place,
                                                         int32_t maxSearchDistant) const override;
  // The first cell around (x, y), ring by ring, that the check accepts; the centre is never
  // tried. Each ring is four lines, each tried only when it lies in the grid.
  static std::optional<Vec2Int> GetNearPos(int32_t x, int32_t y, int32_t sizeX, int32_t sizeY,
                                           const CellCheck& check);
  // The first cell of the line in the grid that the check accepts, by ascending x, then y.
  static std::optional<Vec2Int> GetPosFromLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                               int32_t sizeX, int32_t sizeY,
                                               const CellCheck& check);

  // Object upgrades.
  //
  // A type with an upgrade and a next type (0), the next type's floor where the object stands
  // unless it is a floor, a stable's transport in the player's scene (0).
  std::optional<core::LogicException> ValidateUpgrade(
      const SceneObject& sceneObject) const override;
  // The type's upgrade has a crystal price (0 otherwise).
  std::optional<core::LogicException> ValidateUpgradeWithResources(
      const SceneObject& sceneObject) const override;
  std::optional<core::LogicException> ValidateUpgradeWithItems(
      const SceneObject& sceneObject) const override;
  game::Resources UpgradePrice(const SceneObject& sceneObject) const override;
  // Takes the upgrade's ingredients out of the object's upgrade source.
  UndoPtr WithdrawItemsForUpgrade(const SceneObject& sceneObject);
  // Starts the upgrade at the player's normalization time for the type's duration: a facade
  // part gives its experience while the scene settings ask for it. The undo gives back the
  // upgrade it replaced. LogicException (code 0) for a type without an upgrade.
  UndoPtr Upgrade(const std::shared_ptr<SceneObject>& sceneObject);

 protected:
  void ReleaseManaged() override;
  core::Event<IGameplayModelReadonly>& OnChangedImpl() const override { return _onChanged; }
  core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>>& OnAttackersChangedImpl()
      const override {
    return _onAttackersChanged;
  }
  InventoryWrapper* InventoryImpl() const override;
  void OnDied() override;
  BattleObjectParameters& BattleParametersOf(const SceneObject& sceneObject) const override;

 private:
  // Where an object's upgrade ingredients are drawn from, and from which slots.
  struct UpgradeSource {
    std::shared_ptr<CompositeStorageWrapper> storages;
    SlotTypeId slots{};
  };
  // LogicException (code 0) "Unknown upgrade source for ..." for an object of another kind.
  UpgradeSource UpgradeSourceOf(const SceneObject& sceneObject) const;
  // The dollar value of the item type's bank good; 0 without one.
  double DollarsOf(InventoryItemTypeId typeId) const;

  // A wrapper over the record's container, a child of this one; the former one is disposed.
  void WrapInventory();
  // The row of the object's type, or null.
  std::shared_ptr<const SceneObjectType> TypeOf(const SceneObject& sceneObject) const;
  // Records the corpse as the player's last corpse in this scene.
  void SetLastCorpse(const SceneObject& corpse);
  bool IsFloorCell(int64_t x, int64_t y) const;

  // Made by the constructor, where the model's types are complete.
  mutable core::Event<IGameplayModelReadonly> _onChanged;
  mutable core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>> _onAttackersChanged;
  mutable core::Event<IGameplayModelReadonly, std::shared_ptr<SceneObject>> _onBuildTargetChanged;
  IGameplayModel* _gameplayModel;
  const std::shared_ptr<UserGameData> _gameData;
  std::shared_ptr<SpInventoryWrapper> _inventory;
  std::shared_ptr<SceneAvailability> _availability;
  std::optional<int32_t> _buildMode;
  std::optional<int32_t> _buildTargetId;
  bool _isExistingBuildingTarget = false;
  bool _isItemBuildTarget = false;
  int32_t _buildModeSettings = 0;
  // The source of SceneSettings; without it the settings count as absent.
  core::Dep<ServerSettingsService> _settings;  // pulled by the constructor
};

}  // namespace game
