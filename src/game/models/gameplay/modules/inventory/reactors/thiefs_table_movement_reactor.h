#pragma once

// The rules of a thief's table (any level of ThiefsTable): PvP chests come onto its store and
// open slots from the hero's own container, one at a time; an opened chest's goods lie in its
// Regular slots and are rearranged only within as many slots as the chest's ordinary storage
// has; goods leave it only for the Regular slots of the player's container, without a swap; its
// Upgrade slots follow the bench's upgrade rule.

#include <cstdint>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
class MoveRouteSlice;
struct SceneObject;

class ThiefsTableMovementReactor final : public IMovementReactor {
 public:
  explicit ThiefsTableMovementReactor(IGameplayModel& model) : _model(model) {}

  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

 private:
  const IStaticDataService& StaticService() const;
  bool IsThiefsTable(const SceneObject* sceneObject) const;

  void EnsureCanMoveToThiefsTable(const MoveRoute& route, const MoveRouteSlice& from,
                                  const MoveRouteSlice& to, const SceneObject& table,
                                  int32_t count) const;
  void EnsureCanMoveFromThiefsTable(const MoveRouteSlice& from, const MoveRouteSlice& to) const;
  void EnsureCanMoveToRegularSlot(const MoveRouteSlice& from, const MoveRouteSlice& to) const;
  void EnsureCanMoveToStoreSlot(const MoveRouteSlice& from, int32_t count) const;
  void EnsureCanMoveToOpenSlot(const MoveRouteSlice& from, const MoveRouteSlice& to,
                               int32_t count) const;
  static void EnsureMovingSingleItem(int32_t count);
  void EnsureMovingPvpChest(const MoveRouteSlice& from) const;
  static void EnsureIsEmpty(const MoveRouteSlice& to);
  void EnsureMovingFromInventory(const MoveRouteSlice& from) const;
  void EnsureMovingFromInventoryOrStoreSlot(const MoveRouteSlice& from) const;
  void EnsureMovingFromInventoryOrSlotOf(const MoveRouteSlice& from,
                                         const std::vector<SlotTypeId>& slots) const;
  static void EnsureMovingWithinSameStorage(const MoveRouteSlice& from, const MoveRouteSlice& to);
  static void EnsureMovingBetweenSameSlots(const MoveRouteSlice& from, const MoveRouteSlice& to);
  void EnsureMovingWithinStorageSize(const MoveRouteSlice& from, const MoveRouteSlice& to) const;
  void EnsureCanMoveToPlayerInventory(const MoveRouteSlice& to) const;
  void EnsureCanMoveItemsToPlayerInventory(const MoveRouteSlice& from,
                                           const MoveRouteSlice& to) const;
  // The slice lies in the player's own container.
  bool IsPlayerInventory(const MoveRouteSlice& slice) const;

  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
