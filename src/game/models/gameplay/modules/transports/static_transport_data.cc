/*
 * Rebuilds the id lookup from the row list, skipping null rows, and answers queries from it alone,
 * so rows added later stay unseen until Cache() runs again.
 */
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticTransportData);

namespace game {

void StaticTransportData::Cache() {
  _types.Clear();
  for (const auto& type : Types) {
    if (type) _types.Set(static_cast<int32_t>(type->Id), type);
  }
}

std::shared_ptr<const TransportType> StaticTransportData::Type(TransportTypeId id) const {
  std::shared_ptr<const TransportType> type;
  _types.TryGetValue(static_cast<int32_t>(id), type);
  return type;
}

}  // namespace game
