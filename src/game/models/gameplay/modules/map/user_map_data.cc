/*
 * Merges incoming map data into the player's held copy, hashes it and finds its next timed event.
 * GetNextEvent only builds the event object and changes no member here. Update and CalcHash cover
 * the same members, so a member added to one normally belongs in the other too.
 */
#include "game/models/gameplay/modules/map/user_map_data.h"

#include <cmath>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/map/events/n_event_stop_moving.h"
#include "game/models/gameplay/modules/map/events/n_event_user_arrived.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserMapData);

namespace game {

// The containers and state objects are moved out of `other`, so the caller must not rely on its
// contents afterwards.
void UserMapData::Update(SpUserWrapper& user, UserMapData& other) {
  MapState = other.MapState;
  ScenePositions = std::move(other.ScenePositions);
  Energy = other.Energy;
  Traces = std::move(other.Traces);
  InSceneState = std::move(other.InSceneState);
  OutSceneState = std::move(other.OutSceneState);
  MovingState = std::move(other.MovingState);
  EventsGivenTimes = std::move(other.EventsGivenTimes);
  PendingState = std::move(other.PendingState);
  // Without a map wrapper the data is still merged, only no event is queued.
  if (SpMapWrapper* map = user.Map()) map->OnChanged.Enqueue();
}

int32_t UserMapData::CalcHash() const {
  return core::Hash::Of(MapState)
      .With(ScenePositions)
      .With(Energy)
      .With(Traces)
      .With(InSceneState)
      .With(OutSceneState)
      .With(MovingState)
      .With(PendingState)
      .With(EventsGivenTimes);
}

std::unique_ptr<INEvent<IGameplayModel>> UserMapData::GetNextEvent(IGameplayModel& model,
                                                                   base::DateTime time) {
  SpUserWrapper& user = model.User();
  // The bound shrinks to each event found, so a later candidate wins only if it is no later than
  // the earlier one. With time 100 and arrival at 80, a scene expiring at 90 leaves the arrival in
  // place, but one expiring at 80 replaces it.
  base::DateTime bound = time;
  std::unique_ptr<INEvent<IGameplayModel>> next;
  if (MovingState) {
    const UserMapStateMoving& journey = *MovingState;
    // One search for the destination serves the arrival and the event scene's end.
    SpSceneWrapper* destination = journey.ToScene(user);
    if (journey.ArriveTime <= bound) {
      SpScenesWrapper* scenes = user.Scenes();
      if (!scenes) throw base::InvalidOperationException("An arrival needs the player's scenes.");
      bound = journey.ArriveTime;
      next = std::make_unique<NEventUserArrived>(
          bound,
          destination ? *destination : scenes->Required(journey.ToSceneOwner, journey.ToSceneId));
    }
    // The expiry can be read only from a scene that is held; a scene without ActiveUntil never
    // expires.
    if (destination) {
      const auto& type = destination->Type();
      const auto& scene = destination->Data();
      if (type && type->IsEvent() && scene && scene->ActiveUntil && *scene->ActiveUntil <= bound) {
        bound = *scene->ActiveUntil;
        next = std::make_unique<NEventStopMoving>(bound);
      }
    }
  }
  const SpUserHeroWrapper* hero = user.Hero();
  const SpUserNormalizationWrapper* normalization = user.Normalization();
  // Without a hero or a normalization wrapper, energy adds no event and the journey's result
  // stands.
  if (hero && normalization) {
    // The row the pass keeps, lent: no share of its holder at every search.
    const UserHeroLevelInfo* info = hero->LevelRow();
    if (!info) {
      throw base::InvalidOperationException(
          base::Format("The hero's level {0} has no row in the static data.", hero->Level()));
    }
    const double gap = info->MaxEnergy - Energy;
    // A level that restores nothing never fills the pool.
    if (IsGreaterThanZero(gap) && info->EnergyRestorePerMinute > 0) {
      // A gap of 10 at 4 per minute takes 2.5 minutes, or 150000 milliseconds.
      const double milliseconds = std::round(gap / info->EnergyRestorePerMinute * 60000.0);
      // A longer wait, beyond some 12,000 years, counts as no event.
      if (milliseconds <= 4e14) {
        // Within that bound the ticks (4e18 at most) fit without the checked conversion.
        const base::DateTime full =
            normalization->Time() + base::TimeSpan(static_cast<int64_t>(milliseconds) *
                                                   base::TimeSpan::TicksPerMillisecond);
        // The wait runs from the normalization time, not from `time`, so Energy must be current as
        // of that moment. With an arrival at 80, a pool full at 95 is ignored, and one full at 80
        // takes its place.
        if (full <= bound) next = std::make_unique<NEventEmpty>(full);
      }
    }
  }
  return next;
}

}  // namespace game
