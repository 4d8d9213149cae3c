#include "game/models/gameplay/modules/scenes/scene_type.h"

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::SceneType);

namespace game {

void SceneTypeEffects::Apply(IGameplayModel& /*model*/) const {
  throw base::NotSupportedException("A scene type's effects wait for the effects wrapper's Apply.");
}

void SceneTypeEffects::Remove(IGameplayModel& /*model*/) const {
  throw base::NotSupportedException(
      "A scene type's effects wait for the effects wrapper's Remove.");
}

std::shared_ptr<const SceneType> AsType(SceneTypeId id, const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Scene(id);
}

}  // namespace game
