#pragma once

// Cancels the deletion of the player's loaded alliance ("Alliance.CancelDeletion"), sent to the
// alliance's segment with its bare id. On success the loaded alliance is no longer marked for
// deletion; its revision is left as it is.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class CancelAllianceDeletionCmd final : public GameLogicInputCmd<int64_t> {
 public:
  // InvalidOperationException "Alliance not found" without a loaded alliance, "Alliance note not
  // found" without its note.
  CancelAllianceDeletionCmd();

 protected:
  // The loaded alliance's id, under a read guard.
  int64_t OnStart() override;
  // Under the edit guard: the deletion state cleared (a warning when the alliance was dropped
  // meanwhile).
  OkStatus OnOk() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  int64_t _allianceId = 0;
};

}  // namespace game
