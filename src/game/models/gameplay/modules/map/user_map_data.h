#pragma once

// The player's data part of the world map (UserMapData, section "md" of UserGameData): the
// camp's state, the map cells of the user's scenes, the hero's travel energy, the latest moves,
// the hero's map state and two tables about map events. It is one of the player's normalizables:
// its timed events end journeys and mark the moment the hero's energy is full.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/ids/map/map_state_id.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_map_trace.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserMapData final : public INormalizable<IGameplayModel> {
  MapStateId MapState = MapStateId::Active;
  // The map cell of each of the user's own scenes, by scene id.
  base::Dictionary<int32_t, std::shared_ptr<UserScenePosition>> ScenePositions;
  // The hero's travel energy.
  double Energy = 0;
  // The latest moves, oldest first; may be absent.
  std::optional<std::vector<std::shared_ptr<UserMapTrace>>> Traces;
  std::shared_ptr<UserMapStateInScene> InSceneState;
  std::shared_ptr<UserMapStateOutScene> OutSceneState;
  std::shared_ptr<UserMapStateMoving> MovingState;
  std::shared_ptr<UserMapStatePending> PendingState;
  // Per event scene type id, how many times such an event location was given to the player.
  std::optional<base::Dictionary<int32_t, int32_t>> EventsGivenTimes;
  // Per event scene type id, the creation time recorded for it. Kept by the client: a merge
  // leaves it as it is.
  std::optional<base::Dictionary<int32_t, base::DateTime>> EventsCreationTimes;

  // Takes every member but the creation times from `other` (the incoming objects), then queues
  // the map wrapper's OnChanged.
  void Update(SpUserWrapper& user, UserMapData& other);
  // Every member but the creation times.
  int32_t CalcHash() const;

  // The earliest of the journey's arrival, the expiry of an event destination and the moment the
  // hero's energy becomes full, no later than `time`; at equal times the later of the three.
  // Null when none is due.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserMapData, JF(MapState, "m"), JF(ScenePositions, "s"), JF(Energy, "e"),
                   JF(Traces, "t"), JF(InSceneState, "ss"), JF(OutSceneState, "so"),
                   JF(MovingState, "sm"), JF(PendingState, "sp"), JF(EventsGivenTimes, "gt"),
                   JF(EventsCreationTimes, "gd"));
};

}  // namespace game
