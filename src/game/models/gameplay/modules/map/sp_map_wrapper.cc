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

void SpMapWrapper::Set(std::shared_ptr<UserMapStateInScene> state) {
  Data().InSceneState = std::move(state);
  OnChanged.Enqueue();
}

}  // namespace game
