/*
 * Closes an attack: the trap's spent attack and the weapon's wear are settled while the AttackEnd
 * part is still the owner's state, and only then does the owner move on and get announced.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_attack_end.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventAttackEnd::NEventAttackEnd(base::DateTime time, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "AttackEnd", std::move(owner)) {}

void NEventAttackEnd::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto attack = _owner->StateInfo->Require(&SceneObjectState::AttackEndState);
  if (_owner->IsTrap()) --_owner->BuildingInfo->TrapInfo->AttacksLeft;
  SpUserWrapper& user = model.User();
  // Missed comes from the AttackEnd part, so it is read before the move to the next state.
  if (!attack->Missed && _owner->IsCurrentPlayer(user)) {
    WearEquipmentAt(user, SlotTypeId::Weapon, "NEventAttackEnd", *_owner);
  }
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
