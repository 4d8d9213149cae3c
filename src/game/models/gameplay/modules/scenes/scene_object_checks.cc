#include "game/models/gameplay/modules/scenes/scene_object_checks.h"

#include <memory>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The row of the object's type; without one, a row of the id alone, which has no kind.
std::shared_ptr<const SceneObjectType> TypeRowOrBare(const SceneObject& sceneObject,
                                                     const StaticData& staticData) {
  if (auto type = sceneObject.Type(staticData)) return type;
  auto bare = std::make_shared<SceneObjectType>();
  bare->Id = sceneObject.TypeId;
  return bare;
}

}  // namespace

void EnsureObjectType(const SceneObject& sceneObject, bool (SceneObjectType::*predicate)() const,
                      const StaticData& staticData) {
  TypeRowOrBare(sceneObject, staticData)->Ensure(predicate);
}

void EnsureObjectTypeIs(const SceneObject& sceneObject, SceneObjectTypeId typeId,
                        const StaticData& staticData) {
  TypeRowOrBare(sceneObject, staticData)->EnsureIs(typeId);
}

}  // namespace game
