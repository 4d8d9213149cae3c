#pragma once

// Switches the hero's sneaking over through a preliminary action (PreliminaryActionSneak): the
// player idles dismounted in the current scene.

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_sneak.h"

namespace game {

class SneakCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionSneak> {
 public:
  SneakCmd() : PreliminaryWrapperLogicCmd("SneakCmd") {}

 protected:
  std::shared_ptr<PreliminaryActionSneak> CreateAction() override {
    return std::make_shared<PreliminaryActionSneak>();
  }
};

}  // namespace game
