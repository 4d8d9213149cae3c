/*
 * Switches a journey under way to running, predicting the new times before the server answers.
 * Validate computes the price and both run spans and keeps the old times; PreEdit spends the
 * energy and writes the predicted times. Edit replaces them with the server's times, while Undo
 * restores the old ones. The steps share these values through members, so Validate has to run
 * before PreEdit.
 */
#include "game/models/gameplay/modules/map/commands/move_fast_cmd.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/map/commands/journey_answer.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveFastIn, ::game::MoveFastOut);

namespace game {
namespace {

// Real seconds to the nearest millisecond, halves away from zero.
base::TimeSpan MoveFastSpan(double seconds) {
  const double milliseconds = std::round(seconds * 1000.0);
  // Written as a negated comparison so that NaN is refused too; casting NaN or an oversized value
  // to an integer is undefined.
  if (!(std::fabs(milliseconds) <= 4e14)) {
    throw base::ArgumentOutOfRangeException("seconds", "The travel time is out of range.");
  }
  return base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

SpMapWrapper& FastMap(IGameplayModel& model) {
  SpMapWrapper* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("The player's model has no map module.");
  return *map;
}

// Always throws; Validate relies on this when it dereferences the journey after the null check.
void RefuseMoveFast() {
  throw core::LogicException(
      static_cast<int32_t>(ErrorCodes::Scene_CannotSwitchStateInvalidCurrentState),
      "Invalid current state");
}

}  // namespace

MoveFastCmd::MoveFastCmd(bool restoreEnergy) {
  SetServerMethod("MapManager.MoveFast");
  _input.RestoreEnergy = restoreEnergy;
}

MoveFastCmd::InputTuple MoveFastCmd::Start(IGameplayModel& /*model*/) { return _input; }

void MoveFastCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("The player's model has no map module.");
  const auto journey = map->MovingState();
  if (!journey) RefuseMoveFast();
  if (journey->IsMovingFast) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_PlayerAlreadyMovingFast),
                               "Player already moving fast");
  }
  // Read once, so the elapsed and remaining times refer to the same moment.
  const base::DateTime now = _time->UtcNow();
  const double total = (journey->ArriveTime - journey->DepartureTime).TotalSeconds();
  const double remaining = (journey->ArriveTime - now).TotalSeconds();
  // A journey of no length, or with nothing left, has no rest to run.
  if (!(total > 0) || !(remaining > 0)) RefuseMoveFast();
  // Kept so that PreEdit charges exactly the price checked here.
  _price = map->FastMovingEnergyPrice();
  map->EnsureHasEnoughEnergy(_price, input.RestoreEnergy);
  const auto from = map->RequiredPositionOf(journey->FromSceneId);
  const auto to = map->RequiredPositionOf(journey->ToSceneId);
  _departure = journey->DepartureTime;
  _arrival = journey->ArriveTime;
  const double elapsed = (now - _departure).TotalSeconds();
  const double run = map->RunTime(*from, *to).TotalSeconds();
  // The share of the way still ahead, at running speed. For a 100 s journey after 40 s, with a
  // full run of 50 s, this is (1 - 0.4) * 50 = 30 s.
  _leftRun = MoveFastSpan((1 - elapsed / total) * run);
  // Scales the elapsed time by the same speed-up: 40 * (30 / 60) = 20 s. The journey then seems to
  // have begun 20 s ago with 30 s left, so progress stays at 40% and the hero does not jump.
  _completedRun = MoveFastSpan(elapsed * (_leftRun.TotalSeconds() / remaining));
}

void MoveFastCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpMapWrapper& map = FastMap(model);
  _undo = UndoState::EmptyGameplay();
  // Nothing is sent: what was spent comes back.
  UndoOnFailure rollback(_undo, model);
  // The refill comes before the charge, because the energy held may be less than the price.
  if (input.RestoreEnergy) UndoState::SaveTo(map.BuyFullEnergy(), _undo);
  UndoState::SaveTo(map.ReduceEnergy(_price), _undo);
  rollback.Dismiss();
  UserMapStateMoving& journey = map.Require(&SpMapWrapperReadonly::MovingState);
  // Written in place and not recorded in _undo; Undo puts back _departure and _arrival itself.
  journey.DepartureTime = _time->UtcNow() - _completedRun;
  journey.ArriveTime = _time->UtcNow() + _leftRun;
  journey.IsMovingFast = true;
  map.OnChanged.Enqueue();
}

void MoveFastCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    RequireJourneyTimes(output.DepartureTime, output.ArrivalTime);
    SpMapWrapper& map = FastMap(model);
    UserMapStateMoving& journey = map.Require(&SpMapWrapperReadonly::MovingState);
    journey.DepartureTime = output.DepartureTime;
    journey.ArriveTime = output.ArrivalTime;
    map.OnChanged.Enqueue();
    // Scheduled from the server's arrival time, not the predicted one, as the delay from now.
    std::make_shared<UserArrivedOnLocationNotification>(output.ArrivalTime - _time->UtcNow())
        ->Schedule(model);
  });
}

void MoveFastCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
  SpMapWrapper& map = FastMap(model);
  if (const auto& journey = map.MovingState()) {
    journey->DepartureTime = _departure;
    journey->ArriveTime = _arrival;
    // False is the earlier value, since Validate refuses a journey that is already fast.
    journey->IsMovingFast = false;
  }
  map.OnChanged.Enqueue();
}

}  // namespace game
