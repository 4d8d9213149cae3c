#pragma once

// The player's data part of the player's transports (UserTransportData, a part of UserGameData).
// The transports module adds the id counter; until then a reply's other members are skipped when
// read.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserTransportData final {
  // Set while the hero is mounted.
  std::optional<int32_t> MountedTransportId;
  // The transports in insertion order; may be absent.
  std::optional<std::vector<std::shared_ptr<Transport>>> Transports;
  // The container holding one storage per transport; may be absent.
  std::shared_ptr<InventoryContainer> Inventory;

  // Takes the incoming transports and mounted id: the server's list replaces the held one; the
  // container merges in place when both sides have one.
  void Update(SpUserWrapper& user, UserTransportData& other);
  int32_t CalcHash() const {
    return core::Hash::Of(Inventory).With(Transports).With(MountedTransportId);
  }

  JSON_RECORD_DECL(UserTransportData, JF(MountedTransportId, "c"), JF(Transports, "t"),
                   JF(Inventory, "i"));
};

}  // namespace game
