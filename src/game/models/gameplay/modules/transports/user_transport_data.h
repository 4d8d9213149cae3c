#pragma once

// The player's data part of the player's transports (UserTransportData, key "tr" of the player's
// data): the id counter, the mounted transport, the transports and the container that holds one
// storage per transport. It is one of the player's normalizables: a charge that runs out
// deactivates its transport.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserTransportData final : public INormalizable<IGameplayModel> {
  // The id of the next added transport.
  int32_t NextTransportId = 1;
  // Set while the hero is mounted.
  std::optional<int32_t> MountedTransportId;
  // The transports in insertion order; may be absent.
  std::optional<std::vector<std::shared_ptr<Transport>>> Transports;
  // The container holding one storage per transport; may be absent.
  std::shared_ptr<InventoryContainer> Inventory;

  // Takes the incoming counter, transports and mounted id: the server's list replaces the held
  // one; the container merges in place when both sides have one. No event.
  void Update(SpUserWrapper& user, UserTransportData& other);
  int32_t CalcHash() const {
    return core::Hash::Of(NextTransportId)
        .With(Inventory)
        .With(Transports)
        .With(MountedTransportId);
  }

  // The deactivation of the active transport whose charge runs out first, at or before `time`;
  // on equal times the later one in the list. Null when none is due.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserTransportData, JF(NextTransportId, "n"), JF(MountedTransportId, "c"),
                   JF(Transports, "t"), JF(Inventory, "i"));
};

}  // namespace game
