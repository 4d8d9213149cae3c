#pragma once

// The static-data section of the transports: transport types (key "tr"), with a lookup by id
// built by Cache(). Its module adds the mount times; until then a reply's other members are
// skipped when read.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "json/record.h"

namespace game {

struct StaticTransportData final {
  std::vector<std::shared_ptr<TransportType>> Types;

  // Builds the lookup by type id (a later row of the same id wins); called once the static data
  // is set, before it is published.
  void Cache();
  // The row of the id, or null; valid once Cache() ran.
  std::shared_ptr<const TransportType> Type(TransportTypeId id) const;

  JSON_RECORD_DECL(StaticTransportData, JF(Types, "t"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const TransportType>> _types;  // by type id
};

}  // namespace game
