#include "game/models/gameplay/modules/map/sp_map_wrapper.h"

#include <utility>

#include "base/exceptions.h"

namespace game {

UserMapData& SpMapWrapperReadonly::Data() const {
  if (!GameData() || !GameData()->MapData) {
    throw base::InvalidOperationException("The player's data has no map part.");
  }
  return *GameData()->MapData;
}

int32_t SpMapWrapperReadonly::EventGivenTimes(int32_t sceneTypeId) const {
  const auto& given = Data().EventsGivenTimes;
  int32_t times = 0;
  return given && given->TryGetValue(sceneTypeId, times) ? times : 0;
}

std::optional<base::DateTime> SpMapWrapperReadonly::EventTimeOf(int32_t sceneTypeId) const {
  const auto& created = Data().EventsCreationTimes;
  if (!created) return std::nullopt;
  base::DateTime time;
  return created->TryGetValue(sceneTypeId, time) ? time : base::DateTime::MinValue();
}

void SpMapWrapper::Set(std::shared_ptr<UserMapStateInScene> state) {
  Data().InSceneState = std::move(state);
  OnChanged.Enqueue();
}

}  // namespace game
