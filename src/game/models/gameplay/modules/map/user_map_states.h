#pragma once

// The hero's place on the world map: inside a location, standing on the map at a location,
// travelling between two locations, or waiting to be placed into a scene. At most one of the
// first three is set at a time (the map wrapper keeps it so); the pending state stands beside
// them.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

class SpSceneWrapper;
class SpUserWrapper;

// The hero is inside a location.
struct UserMapStateInScene final {
  EntityId SceneOwner;      // the owner of the location
  int32_t SceneId = 0;      // its scene id
  base::DateTime FromTime;  // since when the hero is inside

  UserMapStateInScene() = default;
  UserMapStateInScene(EntityId owner, int32_t sceneId, base::DateTime from)
      : SceneOwner(owner), SceneId(sceneId), FromTime(from) {}

  int32_t CalcHash() const { return core::Hash::Of(SceneOwner).With(SceneId).With(FromTime); }

  JSON_RECORD(UserMapStateInScene, JF(SceneOwner, "o"), JF(SceneId, "s"), JF(FromTime, "i"));
};

// The hero stands on the map at a location.
struct UserMapStateOutScene final {
  EntityId SceneOwner;
  int32_t SceneId = 0;
  // Where the hero's object will stand on entering the scene; may be absent.
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  UserMapStateOutScene() = default;
  UserMapStateOutScene(EntityId owner, int32_t sceneId) : SceneOwner(owner), SceneId(sceneId) {}

  // The owner and the scene id only.
  int32_t CalcHash() const { return core::Hash::Of(SceneOwner).With(SceneId); }

  JSON_RECORD(UserMapStateOutScene, JF(SceneOwner, "o"), JF(SceneId, "s"), JF(PlayerPlace, "m"));
};

// The hero travels between two locations. The builders set their fields and return the record,
// so a journey is made in one chain.
struct UserMapStateMoving final {
  EntityId FromSceneOwner;
  int32_t FromSceneId = 0;
  EntityId ToSceneOwner;
  int32_t ToSceneId = 0;
  base::DateTime DepartureTime;
  base::DateTime ArriveTime;
  bool IsMovingFast = false;
  // The hero's place at the destination, set by the server and taken over on arrival.
  std::shared_ptr<SceneObjectPlace> Place;
  // The transport travelling with the hero.
  std::optional<int32_t> TransportId;
  // The transport's place at the destination, set by the server.
  std::shared_ptr<SceneObjectPlace> TransportPlace;

  UserMapStateMoving& From(EntityId owner, int32_t id) {
    FromSceneOwner = owner;
    FromSceneId = id;
    return *this;
  }
  UserMapStateMoving& To(EntityId owner, int32_t id) {
    ToSceneOwner = owner;
    ToSceneId = id;
    return *this;
  }
  UserMapStateMoving& Time(base::DateTime departure, base::DateTime arrival) {
    DepartureTime = departure;
    ArriveTime = arrival;
    return *this;
  }
  UserMapStateMoving& Fast(bool value) {
    IsMovingFast = value;
    return *this;
  }
  UserMapStateMoving& Transport(std::optional<int32_t> id) {
    TransportId = id;
    return *this;
  }

  // The user's scene of the departure or the destination, or null.
  SpSceneWrapper* FromScene(SpUserWrapper& user) const;
  SpSceneWrapper* ToScene(SpUserWrapper& user) const;

  // LogicException 501 (Map_InvalidArriveTime) "Arrives in less (or equal) than {span}." when
  // ArriveTime - now is at most `span`.
  void EnsureArrivesGreaterThanIn(base::DateTime now, base::TimeSpan span) const;

  // All ten fields.
  int32_t CalcHash() const {
    return core::Hash::Of(FromSceneOwner)
        .With(FromSceneId)
        .With(ToSceneOwner)
        .With(ToSceneId)
        .With(DepartureTime)
        .With(ArriveTime)
        .With(IsMovingFast)
        .With(Place)
        .With(TransportId)
        .With(TransportPlace);
  }

  JSON_RECORD(UserMapStateMoving, JF(FromSceneOwner, "f"), JF(FromSceneId, "h"),
              JF(ToSceneOwner, "t"), JF(ToSceneId, "x"), JF(DepartureTime, "d"),
              JF(ArriveTime, "a"), JF(IsMovingFast, "k"), JF(Place, "m"), JF(TransportId, "p"),
              JF(TransportPlace, "tp"));
};

// The hero waits to be placed into a scene; cleared only by the server's data.
struct UserMapStatePending final {
  EntityId SceneOwner;
  int32_t SceneId = 0;

  UserMapStatePending() = default;
  UserMapStatePending(EntityId sceneOwner, int32_t sceneId)
      : SceneOwner(sceneOwner), SceneId(sceneId) {}

  int32_t CalcHash() const { return core::Hash::Of(SceneOwner).With(SceneId); }

  JSON_RECORD(UserMapStatePending, JF(SceneOwner, "o"), JF(SceneId, "s"));
};

}  // namespace game
