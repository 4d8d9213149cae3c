#pragma once

// The player's data part of the hero's place on the world map and the map's energy (UserMapData, a
// part of UserGameData). The map module adds the camp, travel and trace states; until then a
// reply's other members are skipped when read.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/entity_id.h"
#include "json/record.h"

namespace game {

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

struct UserMapData final {
  // The hero's travel energy.
  double Energy = 0;
  // Set while the hero is inside a location.
  std::shared_ptr<UserMapStateInScene> InSceneState;
  // Per event scene type id, how many times such an event location was given to the player.
  std::optional<base::Dictionary<int32_t, int32_t>> EventsGivenTimes;
  // Per event scene type id, the creation time recorded for it. Kept by the client: a merge
  // leaves it as it is.
  std::optional<base::Dictionary<int32_t, base::DateTime>> EventsCreationTimes;

  // Takes the energy, the in-scene state (the incoming object) and the given times from `other`;
  // keeps its own creation times.
  void Update(SpUserWrapper& user, UserMapData& other);
  // The energy, the in-scene state and the given times; the creation times are left out.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserMapData, JF(Energy, "e"), JF(InSceneState, "ss"), JF(EventsGivenTimes, "gt"),
                   JF(EventsCreationTimes, "gd"));
};

}  // namespace game
