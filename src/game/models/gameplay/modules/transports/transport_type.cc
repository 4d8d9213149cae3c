#include "game/models/gameplay/modules/transports/transport_type.h"

namespace game {

std::shared_ptr<Transport> TransportType::AsObject() const {
  auto transport = std::make_shared<Transport>();
  transport->TypeId = Id;
  if (EnergyInfo) {
    transport->EnergyInfo.emplace();
    transport->EnergyInfo->Energy = EnergyInfo->MaxEnergy;
  }
  // The zero time on both ends: the next normalization step deactivates the new transport.
  if (ActivityInfo) transport->ActivityInfo.emplace();
  return transport;
}

}  // namespace game
