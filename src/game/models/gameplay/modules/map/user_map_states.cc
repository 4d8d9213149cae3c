/*
 * Looks up the two ends of a journey among the player's scenes and checks how much travel time is
 * left. The lookups run anew at each call and give null when the player has no scenes wrapper.
 */
#include "game/models/gameplay/modules/map/user_map_states.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {

SpSceneWrapper* UserMapStateMoving::FromScene(SpUserWrapper& user) const {
  SpScenesWrapper* scenes = user.Scenes();
  return scenes ? scenes->One(FromSceneOwner, FromSceneId) : nullptr;
}

SpSceneWrapper* UserMapStateMoving::ToScene(SpUserWrapper& user) const {
  SpScenesWrapper* scenes = user.Scenes();
  return scenes ? scenes->One(ToSceneOwner, ToSceneId) : nullptr;
}

void UserMapStateMoving::EnsureArrivesGreaterThanIn(base::DateTime now, base::TimeSpan span) const {
  // The comparison is strict: with a span of 30 seconds, 31 left passes and exactly 30 throws.
  if (ArriveTime - now > span) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Map_InvalidArriveTime),
                             "Arrives in less (or equal) than " + span.ToString() + ".");
}

}  // namespace game
