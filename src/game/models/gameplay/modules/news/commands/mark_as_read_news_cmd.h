#pragma once

// Marks news read on this device; the marks travel to the server with the next request that
// carries the player's changes. The work runs at once, under the gameplay model's edit guard.

#include <cstdint>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class MarkAsReadNewsCmd final : public core::WrapperInputLogicCmd<std::vector<int32_t>> {
 public:
  explicit MarkAsReadNewsCmd(std::vector<int32_t> ids);

 protected:
  // Marks each id in order. InvalidOperationException when the player's model has no news part.
  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
