#pragma once

// Counts a showing of the premium offer through a preliminary action
// (PreliminaryUltraOfferShownAction), sent with the next user request.

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/offers/commands/preliminary_ultra_offer_shown_action.h"

namespace game {

class UltraOfferShownCmd final
    : public PreliminaryWrapperLogicCmd<PreliminaryUltraOfferShownAction> {
 public:
  UltraOfferShownCmd() : PreliminaryWrapperLogicCmd("UltraOfferShownCmd") {}

 protected:
  std::shared_ptr<PreliminaryUltraOfferShownAction> CreateAction() override {
    return std::make_shared<PreliminaryUltraOfferShownAction>();
  }
};

}  // namespace game
