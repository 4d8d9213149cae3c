#pragma once

// "MapManager.MoveFast": the current journey runs the rest of the way. The share of the journey
// already done stays the same; the energy (and a bought refill) is spent at once, and a rejection
// gives it back with the journey's old times.

#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct MoveFastIn final {
  bool RestoreEnergy = false;  // buy a full energy pool first

  JSON_RECORD(MoveFastIn, JF(RestoreEnergy, "r"));
};

struct MoveFastOut final {
  base::DateTime ArrivalTime;
  base::DateTime DepartureTime;

  JSON_RECORD(MoveFastOut, JF(ArrivalTime, "a"), JF(DepartureTime, "d"));
};

class MoveFastCmd final : public UserLogicCmd<MoveFastIn, MoveFastOut> {
 public:
  using In = MoveFastIn;
  using Out = MoveFastOut;

  explicit MoveFastCmd(bool restoreEnergy);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // A journey that is not fast yet (154 "Invalid current state", 160 "Player already moving
  // fast"; 154 also for a journey of no length or none left), and the energy of its rest.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Spends the energy and puts the journey's times at the same share done of the run.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's times; plans the arrival push.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The energy back, the old times, not fast.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  In _input;
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
  double _price = 0;
  base::DateTime _departure;
  base::DateTime _arrival;
  base::TimeSpan _completedRun;
  base::TimeSpan _leftRun;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
