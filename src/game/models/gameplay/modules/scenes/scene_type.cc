#include "game/models/gameplay/modules/scenes/scene_type.h"

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneType);

namespace game {

std::shared_ptr<const SceneType> AsType(SceneTypeId id, const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Scene(id);
}

}  // namespace game
