#pragma once

// In-game notification of damage done to a scene object; the owner is absent for damage without
// an attacker (the hero starving or parched).

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class DamageCausedNotification final : public IGameNotification {
 public:
  DamageCausedNotification(std::shared_ptr<SceneObject> target, std::shared_ptr<SceneObject> owner,
                           double damage, bool missed, bool critical)
      : _target(std::move(target)),
        _owner(std::move(owner)),
        _damage(damage),
        _missed(missed),
        _critical(critical) {}

  const std::shared_ptr<SceneObject>& Target() const noexcept { return _target; }
  const std::shared_ptr<SceneObject>& Owner() const noexcept { return _owner; }
  double Damage() const noexcept { return _damage; }
  bool Missed() const noexcept { return _missed; }
  bool Critical() const noexcept { return _critical; }

 private:
  std::shared_ptr<SceneObject> _target;
  std::shared_ptr<SceneObject> _owner;
  double _damage;
  bool _missed;
  bool _critical;
};

}  // namespace game
