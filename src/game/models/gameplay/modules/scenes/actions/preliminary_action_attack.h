#pragma once

// One attack of a scene object on another in the current scene: the hit's checks at the action's
// time, then its roll and the attacker's attack state; the rolled outcome travels with it.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/modules/scenes/hit.h"

namespace game {

struct SceneObjectPlace;

class PreliminaryActionAttack final : public PreliminaryAction {
 public:
  // ArgumentNullException "ownerPlace" or "targetPlace" without a place.
  PreliminaryActionAttack(int32_t ownerId, std::shared_ptr<SceneObjectPlace> ownerPlace,
                          int32_t targetId, std::shared_ptr<SceneObjectPlace> targetPlace)
      : _hit(ownerId, std::move(ownerPlace), targetId, std::move(targetPlace)) {}

  // The attack; its damage, miss and critical are set once applied.
  const Hit& GetHit() const noexcept { return _hit; }

  // The hit's checks (codes 150, 153, 156, 157 and the state and place checks).
  void Validate(const IGameplayModelReadonly& model) const override;
  // The hit's application: places, the roll, the attacker's AttackHit state.
  void Apply(IGameplayModel& model) override;
  // The "z" part: both objects at their places and the rolled numbers, always written.
  PreliminaryActionDto ToDto() const override;

 private:
  Hit _hit;
};

}  // namespace game
