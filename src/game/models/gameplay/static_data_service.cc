/*
 * Builds the caches before the atomic store, so an exception there leaves the former data current.
 */
#include "game/models/gameplay/static_data_service.h"

#include <utility>

#include "game/models/gameplay/static_data.h"

namespace game {

void StaticDataService::Set(std::shared_ptr<StaticData> data) {
  if (data) data->BuildCaches();
  _data.store(std::move(data));
}

}  // namespace game
