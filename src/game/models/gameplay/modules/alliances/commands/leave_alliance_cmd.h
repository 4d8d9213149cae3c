#pragma once

// Leaves the player's alliance ("Alliance.Leave"), sent to the loaded alliance's segment. A
// leader's leave starts the alliance's deletion: the loaded alliance is marked with the answer's
// deletion time and stays polled; a member's leave switches its poll off. The player's own record
// changes with the server's data, and the loader then drops the alliance.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "json/record.h"

namespace game {

struct LeaveAllianceIn {
  int64_t AllianceId = 0;

  JSON_RECORD(LeaveAllianceIn, JF(AllianceId, "a"));
};

struct LeaveAllianceOut {
  std::optional<base::DateTime> DeletionTime;  // UTC

  JSON_RECORD(LeaveAllianceOut, JF(DeletionTime, "t"));
};

class LeaveAllianceCmd final : public GameLogicCmd<LeaveAllianceIn, LeaveAllianceOut> {
 public:
  using In = LeaveAllianceIn;
  using Out = LeaveAllianceOut;

  // InvalidOperationException "Alliance not found" without a loaded alliance, "Alliance note not
  // found" without its note.
  LeaveAllianceCmd();

 protected:
  // The player's alliance id, under a read guard; InvalidOperationException "The player is in no
  // alliance." without one.
  In OnStart() override;
  // Under the edit guard: the mission pushes cancelled, then the deletion marked (a leader) or
  // the poll switched off (anyone else). A loaded alliance dropped meanwhile, or a leader's
  // answer without its deletion time, leaves the alliance as it is with a warning.
  OkStatus OnOk(const Out& output) override;

 private:
  // The expiry push of the alliance's first running mission when the player has a record of it
  // (none once the alliance was dropped), then the new-mission push in any case.
  static void CancelMissionPushes(IGameplayModel& model);

  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
