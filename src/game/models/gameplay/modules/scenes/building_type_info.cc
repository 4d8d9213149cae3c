/*
 * Holds the JSON code of BuildingTypeInfo and the lookup that turns a stable's TransportId into
 * its row.
 */
#include "game/models/gameplay/modules/scenes/building_type_info.h"

#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BuildingTypeInfo);

namespace game {

std::shared_ptr<const TransportType> StableTypeInfo::Transport(
    const IStaticDataService& service) const {
  // The local shared pointer keeps this set of tables alive until the lookup ends.
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Transport) return nullptr;
  return data->Transport->Type(TransportId);
}

}  // namespace game
