#pragma once

// One of the player's transports: its energy reserve, its activity period and where it is (standing
// at a scene or travelling between two, never both). The location operations return the undo that
// puts both location fields back as they were.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/entity_id.h"
#include "json/record.h"

namespace game {

class ISharedModel;
template <class TModel>
class IUndoState;
struct StaticData;
struct TransportType;

enum class TransportTypeId : int32_t {
  Horse = 1,
};

// The value's name, or its number when it has none.
std::string ToString(TransportTypeId id);

// A transport's energy reserve.
struct EnergyObjectInfo final {
  double Energy = 0;

  int32_t CalcHash() const { return core::Hash::Of(Energy); }

  JSON_RECORD(EnergyObjectInfo, JF(Energy, "e"));
};

// A charged transport's activity period.
struct ActivityObjectInfo final {
  base::DateTime FromTime;   // the current period began
  base::DateTime UntilTime;  // the charge runs out

  int32_t CalcHash() const { return core::Hash::Of(FromTime).With(UntilTime); }

  JSON_RECORD(ActivityObjectInfo, JF(FromTime, "f"), JF(UntilTime, "u"));
};

// The transport stands at a scene.
struct TransportAtSceneState final {
  EntityId SceneOwner;
  int32_t SceneId = 0;

  int32_t CalcHash() const { return core::Hash::Of(SceneOwner).With(SceneId); }

  JSON_RECORD(TransportAtSceneState, JF(SceneOwner, "f"), JF(SceneId, "h"));
};

// The transport travels between two scenes with the hero.
struct TransportMovingState final {
  EntityId FromSceneOwner;
  int32_t FromSceneId = 0;
  EntityId ToSceneOwner;
  int32_t ToSceneId = 0;

  int32_t CalcHash() const {
    return core::Hash::Of(FromSceneOwner).With(FromSceneId).With(ToSceneOwner).With(ToSceneId);
  }

  JSON_RECORD(TransportMovingState, JF(FromSceneOwner, "f"), JF(FromSceneId, "h"),
              JF(ToSceneOwner, "t"), JF(ToSceneId, "x"));
};

struct Transport final : std::enable_shared_from_this<Transport> {
  int32_t Id = 0;  // unique among the player's transports
  TransportTypeId TypeId{};
  int32_t StorageId = 0;  // the transport's storage in the transports' container
  std::optional<EnergyObjectInfo> EnergyInfo;      // absent for a transport without energy
  std::optional<ActivityObjectInfo> ActivityInfo;  // present while the transport is charged
  std::shared_ptr<TransportAtSceneState> AtSceneState;
  std::shared_ptr<TransportMovingState> MovingState;

  bool IsActive() const noexcept { return ActivityInfo.has_value(); }
  bool IsMoving() const noexcept { return MovingState != nullptr; }
  bool IsStaying() const noexcept { return AtSceneState != nullptr; }

  // The static row of the transport's type, or null when the static data lacks it.
  std::shared_ptr<const TransportType> Type(const StaticData& staticData) const;

  // Clears both location states.
  std::shared_ptr<const IUndoState<ISharedModel>> Reset();
  // Reset, then the given state.
  std::shared_ptr<const IUndoState<ISharedModel>> Set(std::shared_ptr<TransportAtSceneState> state);
  std::shared_ptr<const IUndoState<ISharedModel>> Set(std::shared_ptr<TransportMovingState> state);
  // Staying: travels from the scene it stands at to (owner, sceneId).
  std::shared_ptr<const IUndoState<ISharedModel>> Move(EntityId owner, int32_t sceneId);
  // Moving: stands at the destination.
  std::shared_ptr<const IUndoState<ISharedModel>> Arrive();
  // Moving: stands at the origin again.
  std::shared_ptr<const IUndoState<ISharedModel>> Return();

  // Standing at exactly that scene.
  bool IsLocatedAt(EntityId owner, int32_t sceneId) const noexcept {
    return AtSceneState && AtSceneState->SceneOwner == owner && AtSceneState->SceneId == sceneId;
  }
  // LogicException 3 "Invalid transport state: must be moving." / "... must be staying." /
  // "... must be located at ({0}, {1}).".
  void EnsureIsMoving() const;
  void EnsureIsStaying() const;
  void EnsureIsLocatedAt(EntityId owner, int32_t sceneId) const;

  int32_t CalcHash() const {
    return core::Hash::Of(Id)
        .With(TypeId)
        .With(StorageId)
        .With(EnergyInfo)
        .With(ActivityInfo)
        .With(AtSceneState)
        .With(MovingState);
  }

  JSON_RECORD(Transport, JF(Id, "i"), JF(TypeId, "t"), JF(StorageId, "s"), JF(EnergyInfo, "e"),
              JF(ActivityInfo, "a"), JF(AtSceneState, "o"), JF(MovingState, "m"));
};

}  // namespace game
