#pragma once

// "Raids.ReadReport": the player has seen the report of the last raid on the camp. The report is
// cleared at once, before the reply; a rejection puts it back.

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class ReadRaidReportCmd final : public UserLogicCmd<> {
 public:
  ReadRaidReportCmd() { SetServerMethod("Raids.ReadReport"); }

 protected:
  // InvalidOperationException when the player's model has no raids part.
  void PreEdit(IGameplayModel& model) override;
  void Undo(IGameplayModel& model) override;

 private:
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
