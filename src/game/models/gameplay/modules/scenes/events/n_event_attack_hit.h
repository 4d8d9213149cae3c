#pragma once

// The timed event of a hit landing: the target takes the rolled damage and may die, the hit is
// logged and notified, and the attacker moves on to the end of its attack.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"
#include "game/models/gameplay/normalizer.h"

namespace game {

class SpSceneWrapper;
struct AttackHitStateObjectInfo;
struct BattleObjectParameters;
struct SceneObject;

class NEventAttackHit final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an attacker.
  NEventAttackHit(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's AttackHit part. A target that is still in the scene, has battle numbers
  // and is not dead takes the hit (and may die), and the hit is logged and notified: the player's
  // own attack costs thirst (the thirst-cost effect applied) and ends sneaking; a hit on the
  // player curses the hero by the attacker's CursePerHit (the curse-income effect applied) and
  // interrupts an opening or a mount; a kill by the player gains experience and, for a mob, ends
  // its watching. A hit that did not miss the player, dead or not, wears the equipment but the
  // belt, weapon and backpack. The owner then moves on to its AttackEnd with a Nothing after the
  // part's AttackEndSeconds, leaves the target's attackers, and the owner and then the target are
  // announced.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  void ProcessHit(IGameplayModel& model, const AttackHitStateObjectInfo& hit,
                  const std::shared_ptr<SceneObject>& target, BattleObjectParameters& numbers);
  void ProcessDeath(IGameplayModel& model, SceneObject& target);

  SpSceneWrapper& _scene;
  core::Dep<IBattleLogService> _battleLog = core::PullRequired<IBattleLogService>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

}  // namespace game
