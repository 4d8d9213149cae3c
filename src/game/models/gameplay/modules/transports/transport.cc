#include "game/models/gameplay/modules/transports/transport.h"

#include "game/models/gameplay/static_data.h"

namespace game {

std::shared_ptr<const TransportType> Transport::Type(const StaticData& staticData) const {
  return staticData.Transport ? staticData.Transport->Type(TypeId) : nullptr;
}

}  // namespace game
