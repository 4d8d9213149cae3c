/*
 * Gives the scene commands their shared way from the gameplay model to the scenes, a sector, the
 * static data and the command time. The lookups that test for a missing part throw
 * InvalidOperationException, so a command can use the returned reference without its own null
 * check.
 */
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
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
  // dynamic_cast yields null both for absent scenes and for an object of another type, so the one
  // check below covers both.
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

// The caller shares ownership and should hold the pointer for as long as it uses references into
// the data.
std::shared_ptr<const StaticData> SceneCmdStatics(const IStaticDataService& service) {
  auto statics = service.Data();
  if (!statics) throw base::InvalidOperationException("The static data is not loaded.");
  return statics;
}

// The result refers into staticData and is valid only while that object lives.
const StaticUserSceneData& SceneSectionOf(const StaticData& staticData) {
  if (!staticData.UserScene) {
    throw base::InvalidOperationException("The static data has no scene section.");
  }
  return *staticData.UserScene;
}

base::DateTime SceneCmdTime(const ITimeService& time, const INormalizer& normalizer) {
  return normalizer.NormalizeTime(time.UtcNow());
}

}  // namespace game
