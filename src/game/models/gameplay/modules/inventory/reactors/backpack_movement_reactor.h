#pragma once

// The rules for moving a backpack that owns a storage: only an empty backpack moves, never into
// its own storage. A backpack owns a storage exactly while it lies in a slot of a type its
// equipment part lists: every move drops its old, empty storage and a new one is made when it
// lands in such a slot.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class ISharedModel;
struct InventoryItem;
class MoveRouteSlice;

class BackpackMovementReactor final : public IMovementReactor {
 public:
  explicit BackpackMovementReactor(ISharedModel& model) : _model(model) {}

  // 110 "Cannot move backpack to itself.", 111 "Backpack is not empty.": for the source's item,
  // and for a swap also the target's.
  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  // The source's, then the target's linked storage removed and the link cleared.
  void Moving(const MoveRoute& route, int32_t count) override;
  // A backpack in a slot its equipment part lists gets a new storage, source then target.
  void Moved(const MoveRoute& route, int32_t count) override;

 private:
  static void TryRemoveBackpackStorage(const MoveRouteSlice& slice);
  void TryCreateBackpackStorage(const MoveRouteSlice& slice) const;
  // Whether the item is a linked backpack or of a backpack type (none without the service).
  bool MayOwnStorage(const std::shared_ptr<InventoryItem>& item) const;

  ISharedModel& _model;
  // The route of the last Moving when neither end held a possible backpack: its Moved skips.
  std::optional<MoveRoute> _unconcerned;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
