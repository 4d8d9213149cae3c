#pragma once

// The signed-in player's map state: where the hero is and how it may travel. The read-only face
// answers the travel questions (durations, fast-travel prices, reach, leaving the own sector) and
// the state reads; the writable face keeps the single-state rule of the hero's map state, spends
// and restores the energy pool that the hero shares with its active transports, and records and
// removes traces. Reads run under the model's read guard, edits under its edit guard; every edit
// returns its undo state unless it says otherwise.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISceneWrapperReadonly;
class SpSceneWrapper;
enum class SceneRateType : int32_t;
struct SceneType;
struct Transport;

// The simple type name of a map state record, for Require's message.
template <class T>
struct MapStateName;
template <>
struct MapStateName<UserMapStateInScene> {
  static constexpr const char* value = "UserMapStateInScene";
};
template <>
struct MapStateName<UserMapStateOutScene> {
  static constexpr const char* value = "UserMapStateOutScene";
};
template <>
struct MapStateName<UserMapStateMoving> {
  static constexpr const char* value = "UserMapStateMoving";
};
template <>
struct MapStateName<UserMapStatePending> {
  static constexpr const char* value = "UserMapStatePending";
};

class SpMapWrapperReadonly : public UserGameplayWrapper {
 public:
  // After every change of the map state. Handlers subscribe through the read-only face, hence
  // mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"MapWrapper.OnChanged"};
  mutable core::Event<IGameplayModelReadonly> OnCurrentMapRectChanged{
      "MapWrapper.OnCurrentMapRectChanged"};

  // The map part of the player's data; InvalidOperationException when the record or the part is
  // absent.
  UserMapData& Data() const;
  // The hero's travel energy.
  double Energy() const { return Data().Energy; }
  const std::shared_ptr<UserMapStateInScene>& InSceneState() const { return Data().InSceneState; }
  const std::shared_ptr<UserMapStateOutScene>& OutSceneState() const {
    return Data().OutSceneState;
  }
  const std::shared_ptr<UserMapStateMoving>& MovingState() const { return Data().MovingState; }
  const std::shared_ptr<UserMapStatePending>& PendingState() const { return Data().PendingState; }
  bool IsInScene() const { return Data().InSceneState != nullptr; }
  bool IsOutScene() const { return Data().OutSceneState != nullptr; }
  bool IsMoving() const { return Data().MovingState != nullptr; }

  // The getter's record, or LogicException (no code) "Invalid map state: must be '{T}'.".
  template <class T>
  T& Require(const std::shared_ptr<T>& (SpMapWrapperReadonly::*get)() const) const {
    const std::shared_ptr<T>& state = (this->*get)();
    if (!state) {
      throw core::LogicException(std::string("Invalid map state: must be '") +
                                 MapStateName<T>::value + "'.");
    }
    return *state;
  }

  // In a scene whose id is the scene's (the owner is not compared).
  bool IsCurrentlyOn(const ISceneWrapperReadonly& scene) const;
  // The trace list; empty when absent.
  const std::vector<std::shared_ptr<UserMapTrace>>& Traces() const;
  // The map cell of the user's scene, or null.
  std::shared_ptr<Vec2IntRef> PositionOf(int32_t sceneId) const;
  std::shared_ptr<Vec2IntRef> PositionOf(const ISceneWrapperReadonly& scene) const;
  // The same cell without sharing it: valid while the scene positions stay as they are.
  const Vec2IntRef* FindPositionOf(int32_t sceneId) const;
  // The same, or LogicException (no code) "Position of a scene with id '{0}' was not found.".
  std::shared_ptr<Vec2IntRef> RequiredPositionOf(int32_t sceneId) const;
  std::shared_ptr<Vec2IntRef> RequiredPositionOf(const ISceneWrapperReadonly& scene) const;
  // The id of the first scene position (in the table's order) at the cell, or none.
  std::optional<int32_t> SceneId(const Vec2IntRef& at) const;
  bool SceneExists(const Vec2IntRef& at) const { return SceneId(at).has_value(); }
  // How many times an event location of that scene type was given; 0 when none is recorded.
  int32_t EventGivenTimes(int32_t sceneTypeId) const;
  int32_t EventGivenTimes(const SceneType& type) const;
  // When the last event location of that scene type was created: none when the map part keeps no
  // creation times, the smallest date-time when it keeps some but none for this type.
  std::optional<base::DateTime> EventTimeOf(int32_t sceneTypeId) const;
  std::optional<base::DateTime> EventTimeOf(const SceneType& type) const;

  // The location rate at a cell: the user's scene there by the scene rate tables, else the fixed
  // location of the cell's PvE tile by its type's rate. InvalidOperationException "Scene type at
  // {0} was not found." for a tile without a fixed location (or whose type has no PvE row).
  int32_t GetRate(const Vec2IntRef& position, SceneRateType rate) const;

  // The Euclidean distance between the cells times the seconds per cell, to the nearest
  // millisecond (halves away from zero).
  base::TimeSpan MoveTime(const Vec2IntRef& from, const Vec2IntRef& to,
                          double secondsPerCell) const;
  // Walking, at the transport type's cost when a transport goes along.
  base::TimeSpan WalkTime(const Vec2IntRef& from, const Vec2IntRef& to,
                          const Transport* transport) const;
  base::TimeSpan RunTime(const Vec2IntRef& from, const Vec2IntRef& to) const;
  // The time left of the current journey; 154 "Invalid current state: must be moving." without.
  base::TimeSpan RunTime() const;
  // The route's fast-travel energy price: capped by the full pool for a journey to the own
  // sector, adjusted by the energy-consumption effect, raised to a whole number.
  double FastMovingEnergyPrice(const Vec2IntRef& from, const Vec2IntRef& to) const;
  // The price of speeding up the current journey: the route's price times the share still to
  // go, fraction kept; 154 without a journey. 0 for a journey of no length (or past its time).
  double FastMovingEnergyPrice() const;

  // The first distance rule whose ToEnergyCost covers the route's fast-travel price, or null.
  const MapDistanceRequirement* DistanceRequirement(const Vec2IntRef& from,
                                                    const Vec2IntRef& to) const;
  // The refusal of a route under the rule, returned (not thrown), or none.
  std::optional<core::LogicException> ValidateDistanceRequirements(
      const MapDistanceRequirement* requirement, const Transport* transport) const;
  std::optional<core::LogicException> ValidateDistanceRequirements(
      const Vec2IntRef& from, const Vec2IntRef& to, const Transport* transport) const;
  bool CanReach(const Vec2IntRef& from, const Vec2IntRef& to, const Transport* with) const {
    return !ValidateDistanceRequirements(from, to, with).has_value();
  }

  // Whether the hero may leave the current location under the rule set the settings select.
  bool CanMoveOut() const;

  // LogicException 154 with `because` unless `fact`.
  static void Ensure(bool fact, const char* because);
  void EnsureIsMoving() const { Ensure(IsMoving(), "The user must be moving."); }
  void EnsureIsOutScene() const { Ensure(IsOutScene(), "The user must be out of scene."); }
  void EnsureIsInScene() const { Ensure(IsInScene(), "The user must be in scene."); }
  // LogicException (no code) "Cannot move out scene." unless CanMoveOut().
  void EnsureCanMoveOut() const;
  // LogicException 158 "Low energy level." when the pool (its full size with `restore`) holds
  // less than the price.
  void EnsureHasEnoughEnergy(double price, bool restore) const;

  // The hero level's MaxEnergy; InvalidOperationException without the hero or its level's row.
  double HeroMaxEnergy() const;
  // The full pool: the hero's maximum and the active transports' maxima.
  double FullEnergyPool() const;
  // What the pool holds: the hero's energy and the active transports'.
  double EnergyPool() const;

  // The rectangle of map cells the map screen last loaded; in memory only.
  const MapRectStruct& CurrentMapRect() const noexcept { return _currentMapRect; }
  // The scene to enter on arrival; in memory only.
  std::optional<int32_t> AutoEnteringSceneId() const noexcept { return _autoEnteringSceneId; }

 protected:
  SpMapWrapperReadonly(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The server's map switches; defaults when the settings service or the record is absent.
  MapSettings Switches() const;
  // InvalidOperationException without the static data's map section.
  const StaticMapData& StaticMap() const;
  EntityId UserEntity() const { return EntityId::User(UserId()); }
  // Whether the sector's furniture storage holds the building's inventory item or a higher level
  // of that item.
  bool FurnitureHolds(SceneObjectTypeId building) const;

  MapRectStruct _currentMapRect;
  std::optional<int32_t> _autoEnteringSceneId;
};

class SpMapWrapper final : public SpMapWrapperReadonly {
 public:
  SpMapWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpMapWrapperReadonly(model, userId, std::move(gameData)) {}

  // Clears the in-scene, out-of-scene and travelling states (not the pending one); queues
  // OnChanged. The undo puts the three back.
  UndoStatePtr<IGameplayModel> Reset();
  // Reset, then the given state; the undo of the reset. A pending state's undo also puts the
  // earlier pending state back.
  UndoStatePtr<IGameplayModel> Set(std::shared_ptr<UserMapStateInScene> state);
  UndoStatePtr<IGameplayModel> Set(std::shared_ptr<UserMapStateOutScene> state);
  UndoStatePtr<IGameplayModel> Set(std::shared_ptr<UserMapStateMoving> state);
  UndoStatePtr<IGameplayModel> Set(std::shared_ptr<UserMapStatePending> state);
  // Out of scene → in scene at the same location since `now` (Enter(): the normalization time).
  UndoStatePtr<IGameplayModel> Enter();
  UndoStatePtr<IGameplayModel> Enter(base::DateTime now);
  // Out of scene at the scene's id, owned by `owner` (the user's own entity when not given).
  UndoStatePtr<IGameplayModel> MoveOutOf(const ISceneWrapperReadonly& scene);
  UndoStatePtr<IGameplayModel> MoveOutOf(const ISceneWrapperReadonly& scene, EntityId owner);
  // Travelling → out of scene at the destination with the journey's place.
  UndoStatePtr<IGameplayModel> Arrive();
  // Travelling → out of scene at the departure, without a place.
  UndoStatePtr<IGameplayModel> Return();

  // Leaves the current location once the server has confirmed the exit: the hero is no longer
  // watched nor sneaking and dismounts; the scene loses the hero's object, its empty corpses and
  // its mobs' state, and its type's effects come off the player; the hero stands on the map at the
  // exit (the sector when leaving the onboarding or the PvP scene, else the current entrance) with
  // the transports that stood in the scene; the targets are cleared and the sector leaves build
  // mode. No undo: the server has confirmed it. LogicException "Current scene was not found."
  // outside a scene.
  void MoveOut(SpSceneWrapper& scene);

  // Spends from the active transports first, in list order, then from the hero.
  UndoStatePtr<IGameplayModel> ReduceEnergy(double value);
  // Gives to the hero first, up to its maximum, then to each active transport up to its type's.
  UndoStatePtr<IGameplayModel> RestoreEnergy(double value);
  // Fills the hero and every active transport.
  UndoStatePtr<IGameplayModel> RestoreFullEnergy();
  // Pays the refill price from the account, then RestoreFullEnergy().
  UndoStatePtr<IGameplayModel> BuyFullEnergy();

  // Appends a trace of the journey (by cells or by scenes, as the settings say) and drops the
  // oldest ones beyond MaxTracesCount. No undo.
  void AddTrace(const UserMapStateMoving& state);
  // Removes the last trace that matches the journey; the undo puts it back at its index. The
  // empty undo state without a list or a match.
  UndoStatePtr<IGameplayModel> RemoveTrace(const UserMapStateMoving& state);
  // Forgets a location of the owner that is about to be removed: the user's scene position and,
  // with traces by scenes, the traces from or to it. No undo.
  void SceneRemoving(EntityId owner, int32_t sceneId);

  // Plain stores for callers that keep their own undo.
  void SetEnergy(double value) { Data().Energy = value; }
  void SetInSceneState(std::shared_ptr<UserMapStateInScene> value) {
    Data().InSceneState = std::move(value);
  }
  void SetOutSceneState(std::shared_ptr<UserMapStateOutScene> value) {
    Data().OutSceneState = std::move(value);
  }
  void SetMovingState(std::shared_ptr<UserMapStateMoving> value) {
    Data().MovingState = std::move(value);
  }
  void SetPendingState(std::shared_ptr<UserMapStatePending> value) {
    Data().PendingState = std::move(value);
  }
  void SetAutoEnteringSceneId(std::optional<int32_t> value) noexcept {
    _autoEnteringSceneId = value;
  }
  void SetCurrentMapRect(const MapRectStruct& value) noexcept { _currentMapRect = value; }
};

}  // namespace game
