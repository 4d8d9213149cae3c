#include "game/models/gameplay/modules/scenes/scene.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::Scene);

namespace game {

std::shared_ptr<SceneObject> Scene::Object(int32_t id) const {
  std::shared_ptr<SceneObject> object;
  if (SceneObjects) SceneObjects->TryGetValue(id, object);
  return object;
}

void Scene::Update(SpUserWrapper& user, Scene& other) {
  RaiseSceneObjectsRevision();
  Id = other.Id;
  TypeId = other.TypeId;
  SizeX = other.SizeX;
  SizeY = other.SizeY;
  ExitOffset = other.ExitOffset;
  NextObjectId = other.NextObjectId;
  Template = other.Template;
  SpScenesWrapper* scenes = user.Scenes();
  auto changed = [scenes](SpUserWrapper&, const int32_t&, const std::shared_ptr<SceneObject>&) {
    if (scenes) scenes->OnChanged.Enqueue();
  };
  UpdatableExtensions::UpdateAll<SpUserWrapper, int32_t, SceneObject>(
      user, SceneObjects, std::move(other.SceneObjects), changed, changed,
      [scenes](SpUserWrapper&, const int32_t&, const std::shared_ptr<SceneObject>& held,
               const std::shared_ptr<SceneObject>&) {
        if (scenes) scenes->OnObjectChanged.Enqueue(held);
      });
  UpdatableExtensions::Update(user, Inventory, std::move(other.Inventory));
  ActiveUntil = other.ActiveUntil;
  GroupId = other.GroupId;
}

int32_t Scene::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(SizeX)
      .With(SizeY)
      .With(ExitOffset)
      .With(NextObjectId)
      .With(Template)
      .With(SceneObjects)
      .With(Inventory)
      .With(ActiveUntil)
      .With(GroupId);
}

}  // namespace game
