/*
 * Takes over the server's transport data and finds the next charge to run out. The search only
 * reads, so repeated calls find the same transport until the data changes.
 */
#include "game/models/gameplay/modules/transports/user_transport_data.h"

#include <utility>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/transports/events/n_event_transport_deactivated.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserTransportData);

namespace game {

void UserTransportData::Update(SpUserWrapper& user, UserTransportData& other) {
  NextTransportId = other.NextTransportId;
  Transports = std::move(other.Transports);
  MountedTransportId = other.MountedTransportId;
  UpdatableExtensions::Update(user, Inventory, std::move(other.Inventory));
}

std::unique_ptr<INEvent<IGameplayModel>> UserTransportData::GetNextEvent(IGameplayModel& /*model*/,
                                                                         base::DateTime time) {
  if (!Transports) return nullptr;
  // The bound starts at the limit and shrinks to the earliest end found. With a limit of 10:00 and
  // ends at 9:50, 9:40 and 9:40, the third transport wins and the event is timed 9:40, not 10:00.
  base::DateTime bound = time;
  std::shared_ptr<Transport> next;
  for (const auto& transport : *Transports) {
    if (!transport || !transport->ActivityInfo) continue;
    // At or before the bound: a later transport of the same time takes the place.
    if (transport->ActivityInfo->UntilTime <= bound) {
      bound = transport->ActivityInfo->UntilTime;
      next = transport;
    }
  }
  if (!next) return nullptr;
  return std::make_unique<NEventTransportDeactivated>(bound, std::move(next));
}

}  // namespace game
