#pragma once

// "MapManager.CancelMovement": the hero (and the transport travelling along) turns back and stands
// at the departure location at once, for the cancel price; the journey's trace goes and the
// arrival push is withdrawn. A rejection takes all of it back.

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class CancelMovementCmd final : public UserLogicCmd<> {
 public:
  CancelMovementCmd();

 protected:
  // A journey with more than MinTimeLeftThatAllowsCancel left (501 otherwise), and the price.
  void Validate(const IGameplayModelReadonly& model) override;
  void PreEdit(IGameplayModel& model) override;
  void Undo(IGameplayModel& model) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
};

}  // namespace game
