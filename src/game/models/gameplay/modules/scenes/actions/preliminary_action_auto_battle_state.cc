/*
 * Stores one switch on the hero and writes the same value into the record.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_auto_battle_state.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// With nothing checked here, a model without a hero part passes and fails only in Apply, where
// SceneActionHero throws before anything is changed.
void PreliminaryActionAutoBattleState::Validate(const IGameplayModelReadonly& /*model*/) const {}

void PreliminaryActionAutoBattleState::Apply(IGameplayModel& model) {
  SceneActionHero(model.User()).SetIsAutoBattleEnabled(_enabled);
}

PreliminaryActionDto PreliminaryActionAutoBattleState::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  dto.AutoBattleState = PreliminaryAutoBattleStateActionDto{_enabled};
  return dto;
}

}  // namespace game
