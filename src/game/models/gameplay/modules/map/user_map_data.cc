#include "game/models/gameplay/modules/map/user_map_data.h"

#include <utility>
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserMapData);

namespace game {

void UserMapData::Update(SpUserWrapper& /*user*/, UserMapData& other) {
  Energy = other.Energy;
  InSceneState = std::move(other.InSceneState);
  EventsGivenTimes = std::move(other.EventsGivenTimes);
}

int32_t UserMapData::CalcHash() const {
  return core::Hash::Of(Energy).With(InSceneState).With(EventsGivenTimes);
}

}  // namespace game
