/*
 * Flips the hero's sneaking flag. Validate keeps the player's object it found, and Apply announces
 * the change with that same object.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_sneak.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void PreliminaryActionSneak::Validate(const IGameplayModelReadonly& model) const {
  SpUserWrapper& user = SceneActionUser(model);
  const SpSceneWrapper& scene = SceneActionScenes(user).CurrentRequired();
  // Remembered before the idle and dismount checks, so it stays set even when one of them throws.
  _player = scene.RequiredPlayer();
  _player->StateInfo->EnsureIsNothingWithoutNext();
  if (const ISpTransportsWrapperReadonly* transports = user.Transports())
    transports->EnsureIsDismounted();
}

void PreliminaryActionSneak::Apply(IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  // Covers an Apply without an earlier check: the full check runs now, and its exceptions leave
  // the flag untouched.
  if (!_player) Validate(model);
  const SpUserHeroWrapper& hero = SceneActionHero(user);
  // A toggle, not a set: applying the action twice brings back the first value.
  hero.SetIsSneaking(!hero.IsSneaking());
  SceneActionScenes(user).OnObjectChanged.Enqueue(_player);
}

PreliminaryActionDto PreliminaryActionSneak::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  dto.Sneak.emplace();
  return dto;
}

}  // namespace game
