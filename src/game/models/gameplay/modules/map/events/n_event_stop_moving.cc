/*
 * Ends a running journey by returning the map's hero and, when one travels along, the transport.
 */
#include "game/models/gameplay/modules/map/events/n_event_stop_moving.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventStopMoving::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpUserWrapper& user = model.User();
  SpMapWrapper* map = user.Map();
  if (!map) throw base::InvalidOperationException("A stopped journey needs the player's map.");
  map->EnsureIsMoving();
  SpTransportsWrapper* transports = user.Transports();
  // Looked up before Return, while the moving state that EnsureIsMoving has checked still supplies
  // the transport id; a player without transports just yields none.
  const auto transport = transports ? transports->One(map->MovingState()->TransportId) : nullptr;
  map->Return();
  if (transport) transport->Return();
  map->OnChanged.Enqueue();
}

}  // namespace game
