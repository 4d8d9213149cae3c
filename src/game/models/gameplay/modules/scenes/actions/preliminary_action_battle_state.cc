/*
 * Records on the hero whether a given mob is watching. Validate looks the mob up in the current
 * scene, while Apply works from the stored id alone and touches only the hero, so it relies on the
 * check having run first.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_battle_state.h"

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {

// The direction is not read here, so a mob that leaves battle must pass the same checks as one
// that enters: a dying mob is refused either way.
void PreliminaryActionBattleState::Validate(const IGameplayModelReadonly& model) const {
  const SpSceneWrapper& scene = SceneActionScenes(SceneActionUser(model)).CurrentRequired();
  const std::shared_ptr<SceneObject> mob = scene.RequiredObject(_mobId);
  if (!mob->IsMob()) throw core::LogicException("Cannot process battle state: owner is not mob.");
  if (mob->StateInfo->Is(&SceneObjectState::DyingState)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotWatchOwnerIsDying),
                               "Cannot process battle state: owner is dying.");
  }
}

void PreliminaryActionBattleState::Apply(IGameplayModel& model) {
  SpUserHeroWrapper& hero = SceneActionHero(model.User());
  if (_isEnter) {
    hero.AddWatching(_mobId);
  } else {
    hero.RemoveWatching(_mobId);
  }
  // Queued after the list of watchers has changed, and in both directions.
  hero.OnChanged().Enqueue();
}

PreliminaryActionDto PreliminaryActionBattleState::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  dto.BattleState = PreliminaryBattleStateActionDto{_mobId, _isEnter};
  return dto;
}

}  // namespace game
