/*
 * Carries four differences from the code that applied them to the code that shows them; they are
 * fixed at construction and nothing here computes or checks them.
 */
#pragma once

// In-game notification of the hero's parameters restored by a bed: the changes actually applied.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ParametersRestoredNotification final : public IGameNotification {
 public:
  // The arguments are differences, not new values: thirst going from 90 to 100 is passed as 10.
  ParametersRestoredNotification(double deltaHeath, double deltaHunger, double deltaThirst,
                                 double deltaCurse)
      : _deltaHeath(deltaHeath),
        _deltaHunger(deltaHunger),
        _deltaThirst(deltaThirst),
        _deltaCurse(deltaCurse) {}

  double DeltaHeath() const noexcept { return _deltaHeath; }
  double DeltaHunger() const noexcept { return _deltaHunger; }
  double DeltaThirst() const noexcept { return _deltaThirst; }
  double DeltaCurse() const noexcept { return _deltaCurse; }

 private:
  double _deltaHeath;
  double _deltaHunger;
  double _deltaThirst;
  double _deltaCurse;
};

}  // namespace game
