#pragma once

// The static-data section of the transports (key "tr"): the transport types, with a lookup by id
// built by Cache(), and how long mounting and dismounting take.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "json/record.h"

namespace game {

struct StaticTransportData final {
  std::vector<std::shared_ptr<TransportType>> Types;
  double MountSeconds = 0;
  double DismountSeconds = 0;

  // Builds the lookup by type id (a later row of the same id wins); called once the static data
  // is set, before it is published.
  void Cache();
  // The row of the id, or null; valid once Cache() ran.
  std::shared_ptr<const TransportType> Type(TransportTypeId id) const;

  JSON_RECORD_DECL(StaticTransportData, JF(Types, "t"), JF(MountSeconds, "m"),
                   JF(DismountSeconds, "d"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const TransportType>> _types;  // by type id
};

}  // namespace game
