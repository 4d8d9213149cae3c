/*
 * Passes checking and applying of an attack to a single Hit at the action's time, then copies that
 * hit into the record to be sent. Everything the attack knows lives in the hit.
 */
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_attack.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/actions/scene_action_steps.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"

namespace game {

void PreliminaryActionAttack::Validate(const IGameplayModelReadonly& model) const {
  // The hit takes a mutable model, hence the cast; a model that is not an IGameplayModel throws
  // std::bad_cast here.
  _hit.Validate(const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model)), Time());
}

void PreliminaryActionAttack::Apply(IGameplayModel& model) { _hit.Apply(model, Time()); }

PreliminaryActionDto PreliminaryActionAttack::ToDto() const {
  PreliminaryActionDto dto = SceneActionDto(*this);
  PreliminaryAttackActionDto& attack = dto.Attack.emplace();
  attack.OwnerId = _hit.OwnerId();
  attack.OwnerPlace = _hit.OwnerPlace();
  attack.TargetId = _hit.TargetId();
  attack.TargetPlace = _hit.TargetPlace();
  attack.Damage = _hit.Damage();
  attack.Missed = _hit.Missed();
  attack.Critical = _hit.Critical();
  return dto;
}

}  // namespace game
