#include "game/models/gameplay/modules/map/user_map_data.h"

#include <utility>

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserMapData);

namespace game {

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

}  // namespace game
