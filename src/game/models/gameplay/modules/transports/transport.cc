#include "game/models/gameplay/modules/transports/transport.h"

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"

namespace game {

std::shared_ptr<const TransportType> Transport::Type(const StaticData& staticData) const {
  return staticData.Transport ? staticData.Transport->Type(TypeId) : nullptr;
}

bool Transport::IsLocatedAt(EntityId /*owner*/, int32_t /*sceneId*/) const {
  throw base::NotSupportedException(
      "Transport.IsLocatedAt: the transports' scene states are not read yet.");
}

}  // namespace game
