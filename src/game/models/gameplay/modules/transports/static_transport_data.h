#pragma once

// The static-data section of the transports: transport types (key "tr"). Its module adds the rows;
// until then a reply's members are skipped when read.

#include "json/record.h"

namespace game {

struct StaticTransportData final {
  // Builds the section's lookup tables; called once the static data is set, before it is
  // published. The tables come with the section's rows.
  void Cache() {}

  JSON_RECORD(StaticTransportData);
};

}  // namespace game
