/*
 * Applies a cancelled journey to the local model and keeps what is needed to take it back.
 * Validate checks the journey, the time left and the price; PreEdit then makes the changes and
 * gathers their undo steps in _undo. Undo runs those steps when the command has to be reverted.
 */
#include "game/models/gameplay/modules/map/commands/cancel_movement_cmd.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"

namespace game {
namespace {

const StaticMapData& CancelStaticMap(const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Map)
    throw base::InvalidOperationException("The static data has no map section.");
  // The static data set lives as long as the service holds it; read at once.
  return *data->Map;
}

}  // namespace

CancelMovementCmd::CancelMovementCmd() { SetServerMethod("MapManager.CancelMovement"); }

void CancelMovementCmd::Validate(const IGameplayModelReadonly& model) {
  const SpMapWrapperReadonly* map = model.User().Map();
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!map || !account) {
    throw base::InvalidOperationException("The player's model has no map or account module.");
  }
  // Comes first because the time check below dereferences MovingState.
  map->EnsureIsMoving();
  const StaticMapData& statics = CancelStaticMap(*_static);
  map->MovingState()->EnsureArrivesGreaterThanIn(_time->UtcNow(),
                                                 statics.MinTimeLeftThatAllowsCancel);
  account->EnsureHasEnough(statics.MovementCancelCost);
}

void CancelMovementCmd::PreEdit(IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  SpMapWrapper* map = user.Map();
  SpAccountWrapper* account = user.Account();
  if (!map || !account) {
    throw base::InvalidOperationException("The player's model has no map or account module.");
  }
  // Starts empty, so no undo step of an earlier run is carried over.
  _undo = UndoState::EmptyGameplay();
  // Nothing is sent: the steps made are taken back.
  UndoOnFailure rollback(_undo, model);
  // A shared pointer of its own: the journey is still read after Return, for the transport and the
  // trace.
  const std::shared_ptr<UserMapStateMoving> journey = map->MovingState();
  // Each undo step is saved as soon as its change is made, so a throw in a later step still takes
  // back the earlier ones.
  UndoState::SaveTo(account->Subtract(CancelStaticMap(*_static).MovementCancelCost), _undo);
  UndoState::SaveTo(map->Return(), _undo);
  SpTransportsWrapper* transports = user.Transports();
  if (const auto transport = transports ? transports->One(journey->TransportId) : nullptr) {
    UndoState::SaveTo(UndoState::AsGameplay(transport->Return()), _undo);
  }
  UndoState::SaveTo(map->RemoveTrace(*journey), _undo);
  // The model changes are complete; from here _undo is kept for Undo instead of being run on
  // leaving the scope.
  rollback.Dismiss();
  map->OnChanged.Enqueue();
  std::make_shared<UserArrivedOnLocationNotification>()->Cancel();
}

void CancelMovementCmd::Undo(IGameplayModel& model) {
  // The state is swapped out before it runs, so a second call finds an empty one.
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
  if (SpMapWrapper* map = model.User().Map()) map->OnChanged.Enqueue();
}

}  // namespace game
