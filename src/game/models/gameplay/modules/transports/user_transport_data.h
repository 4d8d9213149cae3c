#pragma once

// The player's data part of the player's transports (UserTransportData, a part of UserGameData).
// The transports module adds the id counter and the transports' container; until then a reply's
// other members are skipped when read.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserTransportData final {
  // Set while the hero is mounted.
  std::optional<int32_t> MountedTransportId;
  // The transports in insertion order; may be absent.
  std::optional<std::vector<std::shared_ptr<Transport>>> Transports;

  // Takes the incoming transports and mounted id: the server's list replaces the held one.
  void Update(SpUserWrapper& /*user*/, UserTransportData& other) {
    Transports = std::move(other.Transports);
    MountedTransportId = other.MountedTransportId;
  }
  int32_t CalcHash() const { return core::Hash::Of(Transports).With(MountedTransportId); }

  JSON_RECORD_DECL(UserTransportData, JF(MountedTransportId, "c"), JF(Transports, "t"));
};

}  // namespace game
