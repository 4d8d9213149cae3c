#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ReadRaidReportCmd::PreEdit(IGameplayModel& model) {
  SpRaidsWrapper* raids = model.User().Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part");
  _undo = raids->ReadReport();
}

void ReadRaidReportCmd::Undo(IGameplayModel& model) {
  if (_undo) _undo->Undo(model);
}

}  // namespace game
