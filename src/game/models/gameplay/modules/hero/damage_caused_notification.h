#pragma once

// In-game notification of damage done to a scene object. The owner id is 0 for damage without an
// attacker (the hero starving or parched).

#include <cstdint>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class DamageCausedNotification final : public IGameNotification {
 public:
  // Damage without an attacker.
  DamageCausedNotification(const SceneObject& target, double damage, bool missed, bool critical)
      : DamageCausedNotification(0, target.Id, damage, missed, critical) {}
  // Damage done by `owner`.
  DamageCausedNotification(const SceneObject& target, const SceneObject& owner, double damage,
                           bool missed, bool critical)
      : DamageCausedNotification(owner.Id, target.Id, damage, missed, critical) {}

  int32_t OwnerId() const noexcept { return _ownerId; }
  int32_t TargetId() const noexcept { return _targetId; }
  double Damage() const noexcept { return _damage; }
  bool Missed() const noexcept { return _missed; }
  bool Critical() const noexcept { return _critical; }

 private:
  DamageCausedNotification(int32_t ownerId, int32_t targetId, double damage, bool missed,
                           bool critical)
      : _ownerId(ownerId),
        _targetId(targetId),
        _damage(damage),
        _missed(missed),
        _critical(critical) {}

  int32_t _ownerId;
  int32_t _targetId;
  double _damage;
  bool _missed;
  bool _critical;
};

}  // namespace game
