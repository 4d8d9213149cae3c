/*
 * Sets one of the player's targets and tells the scenes' listeners. The template runs the shared
 * sequence and a subclass supplies the single write.
 */
#include "game/models/gameplay/modules/scenes/commands/set_target_cmd.h"

#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"

namespace game {

template <class T>
void SetTargetCmd<T>::Start() {
  this->Notifier().OnStarting();
  {
    // The write and its event share one edit guard, which is released before OnOk and OnFinished
    // are raised.
    auto guard = _models->Edit();
    SetTarget(guard);
    ScenesOf(*guard.Model()).OnTargetsChanged.Enqueue();
  }
  this->Notifier().OnOk();
  this->Notifier().OnFinished();
}

// Start is defined here, so a new value type needs its own instantiation.
template class SetTargetCmd<std::optional<int32_t>>;
template class SetTargetCmd<HarvestTarget>;

void SetAttackTargetCmd::SetTarget(core::Guard<IGameplayModel>& guard) {
  ScenesOf(*guard.Model()).SetAttackTargetId(Input());
}

void SetBuildingTargetCmd::SetTarget(core::Guard<IGameplayModel>& guard) {
  ScenesOf(*guard.Model()).SetBuildingTargetId(Input());
}

void SetHarvestTargetCmd::SetTarget(core::Guard<IGameplayModel>& guard) {
  ScenesOf(*guard.Model()).SetHarvestTarget(Input());
}

void SetSecondaryHarvestTargetCmd::SetTarget(core::Guard<IGameplayModel>& guard) {
  ScenesOf(*guard.Model()).SetSecondaryHarvestTarget(Input());
}

}  // namespace game
