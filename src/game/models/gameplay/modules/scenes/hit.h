#pragma once

// One attack of one scene object on another, each at the place it stands at when the attack
// starts: the checks that allow it, the roll of its outcome and the start of the attacker's
// two-step attack state. The damage lands later, with the attack's hit event.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
struct SceneObjectPlace;

class Hit final {
 public:
  // Cells of slack added to every attack range.
  static constexpr double AllowableLengthError = 0.5;

  // ArgumentNullException "ownerPlace" or "targetPlace" without a place.
  Hit(int32_t ownerId, std::shared_ptr<SceneObjectPlace> ownerPlace, int32_t targetId,
      std::shared_ptr<SceneObjectPlace> targetPlace);

  int32_t OwnerId() const noexcept { return _ownerId; }
  const std::shared_ptr<SceneObjectPlace>& OwnerPlace() const noexcept { return _ownerPlace; }
  int32_t TargetId() const noexcept { return _targetId; }
  const std::shared_ptr<SceneObjectPlace>& TargetPlace() const noexcept { return _targetPlace; }
  // Set by Apply.
  double Damage() const noexcept { return _damage; }
  bool Missed() const noexcept { return _missed; }
  bool Critical() const noexcept { return _critical; }

  // Throws on the first rule the attack breaks in the player's current scene, in this order: both
  // objects exist; the target is a mob, a player or a building (153); it is not dying; it can
  // have reached its place by `time`; the owner idles without a next state; the player owner is
  // dismounted; a trap owner has attacks left (156); the owner's attack is above 0 (157); the
  // owner can have reached its place; the distance less the slack and both physics radii is
  // within the owner's AttackRange (150).
  void Validate(IGameplayModel& model, base::DateTime time) const;
  // After a passing Validate at the same time: both objects take their places at `time`, the
  // roll is made with the player's generator, and the owner starts its AttackHit with the
  // AttackEnd due AttackHitPeriodSec later on the normalizer's grid; the owner becomes an
  // attacker of the target; the owner, then the target, are announced.
  void Apply(IGameplayModel& model, base::DateTime time);

 private:
  const int32_t _ownerId;
  const std::shared_ptr<SceneObjectPlace> _ownerPlace;
  const int32_t _targetId;
  const std::shared_ptr<SceneObjectPlace> _targetPlace;
  double _damage = 0;
  bool _missed = false;
  bool _critical = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

}  // namespace game
