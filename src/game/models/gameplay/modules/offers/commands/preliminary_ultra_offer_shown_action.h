#pragma once

// A showing of the premium (ultra) offer, counted on the server's side: applying it sets the
// offers' last showing to the action's time and adds one to the count. It checks nothing and
// raises no event.

#include "game/models/commands/preliminary_action.h"

namespace game {

class PreliminaryUltraOfferShownAction final : public PreliminaryAction {
 public:
  void Validate(const IGameplayModelReadonly& model) const override;
  void Apply(IGameplayModel& model) override;
  // The "us" part, an empty record.
  PreliminaryActionDto ToDto() const override;
};

}  // namespace game
