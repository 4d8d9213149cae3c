/*
 * Clears the raid report through the raid part and keeps the undo, which a rejection runs if one
 * was stored.
 */
#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"

#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"

namespace game {

void ReadRaidReportCmd::PreEdit(IGameplayModel& model) { _undo = RaidsToEdit(model).ReadReport(); }

void ReadRaidReportCmd::Undo(IGameplayModel& model) {
  if (_undo) _undo->Undo(model);
}

}  // namespace game
