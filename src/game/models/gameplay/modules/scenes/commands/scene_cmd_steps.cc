#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

SpScenesWrapper& ScenesOf(IGameplayModel& model) {
  SpScenesWrapper* scenes = model.User().Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  return *scenes;
}

const SpScenesWrapper& ScenesOf(const IGameplayModelReadonly& model) {
  const auto* scenes = dynamic_cast<const SpScenesWrapper*>(model.User().Scenes());
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  return *scenes;
}

SpSceneWrapper& BuildSceneOf(const SpScenesWrapper& scenes) {
  if (scenes.IsWizardCurrent()) return *scenes.Wizard();
  return SectorOf(scenes);
}

SpSceneWrapper& SectorOf(const SpScenesWrapper& scenes) {
  SpSceneWrapper* sector = scenes.Sector();
  if (!sector) throw base::InvalidOperationException("The player has no sector.");
  return *sector;
}

std::shared_ptr<const StaticData> SceneCmdStatics(const IStaticDataService& service) {
  auto statics = service.Data();
  if (!statics) throw base::InvalidOperationException("The static data is not loaded.");
  return statics;
}

const StaticUserSceneData& SceneSectionOf(const StaticData& staticData) {
  if (!staticData.UserScene) {
    throw base::InvalidOperationException("The static data has no scene section.");
  }
  return *staticData.UserScene;
}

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

base::DateTime SceneCmdTime(const ITimeService& time, const INormalizer& normalizer) {
  return normalizer.NormalizeTime(time.UtcNow());
}

}  // namespace game
