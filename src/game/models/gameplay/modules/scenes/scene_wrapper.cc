#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"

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

std::shared_ptr<SceneObject> SceneWrapper::Player() const {
  if (!_scene->SceneObjects) return nullptr;
  for (const auto& [id, object] : *_scene->SceneObjects) {
    if (object && object->IsCurrentPlayer(_userId)) return object;
  }
  return nullptr;
}

}  // namespace game
