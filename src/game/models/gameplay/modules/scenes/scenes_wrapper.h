#pragma once

// A user's scenes as the rules shared with the server see them: the lookups of the read view and
// the dying of objects. The signed-in player's form is SpScenesWrapper.

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper_readonly.h"
#include "game/models/gameplay/normalizer.h"

namespace game {

class ISharedModel;
class SceneWrapper;
struct SceneObject;

class ScenesWrapper : public GameplayWrapper<ISharedModel>, public virtual IScenesWrapperReadonly {
 public:
  // Puts the target into its dying state at `now`: health 0 and dead, the current state Dying
  // (with the killer's type when there is a killer) and a Nothing next after its type's dying
  // time (the hero section's for a player, the mob part's for a mob, the building part's
  // TimeDestroyingSeconds for a building, else 0). InvalidOperationException without the
  // normalizer, or for a player without the hero's static data.
  virtual void ProcessDying(SceneWrapper& scene, SceneObject& target, const SceneObject* killer,
                            base::DateTime now);
  void ProcessDying(SceneWrapper& scene, SceneObject& target, base::DateTime now) {
    ProcessDying(scene, target, nullptr, now);
  }
  // Called for each hit with its target and damage; it changes nothing here.
  virtual void ProcessAttackHit(SceneWrapper& /*scene*/, SceneObject& /*target*/,
                                double /*damage*/) {}

 protected:
  explicit ScenesWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  core::Dep<INormalizer> _normalizer{ServiceHandle(), /*required=*/false};
};

}  // namespace game
