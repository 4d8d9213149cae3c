#pragma once

// The timed event of an attack's end: a trap spends one of its attacks, the player's weapon wears
// and the attacker idles.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"

namespace game {

struct SceneObject;

class NEventAttackEnd final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without an attacker.
  NEventAttackEnd(base::DateTime time, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's AttackEnd part; a trap's AttacksLeft goes down by one; after the
  // player's own attack that did not miss, the item in the equipment's Weapon slot wears; the
  // owner moves on and is announced.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
