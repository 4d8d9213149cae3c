/*
 * Ends a transport's charge by dropping its activity part; clearing a part that is already empty
 * changes nothing.
 */
#include "game/models/gameplay/modules/transports/events/n_event_transport_deactivated.h"

#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

void NEventTransportDeactivated::OnPostProcess(IGameplayModel& /*model*/,
                                               base::DateTime /*fromDate*/) {
  _transport->ActivityInfo.reset();
}

}  // namespace game
