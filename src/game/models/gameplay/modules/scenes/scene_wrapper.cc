#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

#include "base/exceptions.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

SceneWrapper::SceneWrapper(std::shared_ptr<Scene> scene, int64_t userId)
    : _scene(std::move(scene)), _userId(userId) {
  if (!_scene) throw base::ArgumentNullException("scene");
}

void SceneWrapper::SetData(std::shared_ptr<Scene> scene) {
  if (!scene) throw base::ArgumentNullException("scene");
  _scene = std::move(scene);
}

const Scene::Objects* SceneWrapper::Objects() const {
  return _scene->SceneObjects ? &*_scene->SceneObjects : nullptr;
}

bool SceneWrapper::Contains(SceneObjectTypeId typeId) const {
  if (!_scene->SceneObjects) return false;
  for (const auto& [id, object] : *_scene->SceneObjects) {
    if (object && object->TypeId == typeId) return true;
  }
  return false;
}

bool SceneWrapper::ContainsHigherLevelOf(SceneObjectTypeId typeId) const {
  const auto service = core::Pull<IStaticDataService>().Get();
  const std::shared_ptr<const StaticData> data = service ? service->Data() : nullptr;
  if (!data || !data->UserScene) return false;
  for (const auto& level : data->UserScene->GetNextLevels(typeId)) {
    if (Contains(level->Id)) return true;
  }
  return false;
}

std::shared_ptr<SceneObject> SceneWrapper::Player() const {
  if (!_scene->SceneObjects) return nullptr;
  for (const auto& [id, object] : *_scene->SceneObjects) {
    if (object && object->IsCurrentPlayer(_userId)) return object;
  }
  return nullptr;
}

}  // namespace game
