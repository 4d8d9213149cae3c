/*
 * Lookups shared by the scene actions, which turn a missing part into an exception so that callers
 * work with references.
 */
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

SpUserWrapper& SceneActionUser(const IGameplayModelReadonly& model) {
  // The cast by reference throws std::bad_cast for any other model; the result is mutable, so
  // callers in a check must keep from changing it.
  return const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model)).User();
}

SpScenesWrapper& SceneActionScenes(SpUserWrapper& user) {
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes part.");
  return *scenes;
}

SpUserHeroWrapper& SceneActionHero(SpUserWrapper& user) {
  SpUserHeroWrapper* hero = user.Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero part.");
  return *hero;
}

// Each ToDto starts from this and then fills in its own member.
PreliminaryActionDto SceneActionDto(const PreliminaryAction& action) {
  PreliminaryActionDto dto;
  dto.Id = action.Id();
  dto.Time = action.Time();
  return dto;
}

}  // namespace game
