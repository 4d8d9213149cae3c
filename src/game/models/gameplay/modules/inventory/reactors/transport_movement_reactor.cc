/*
 * Refuses a move when an end in the transports' container belongs to a transport the player cannot
 * reach. Validate compares the route's container ids with that container and hands each matching
 * storage id to EnsureReachable, which finds the owner through Transport and then asks CanReach.
 */
#include "game/models/gameplay/modules/inventory/reactors/transport_movement_reactor.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void TransportMovementReactor::Validate(const MoveRoute& route, int32_t /*count*/,
                                        base::DateTime /*now*/) const {
  SpTransportsWrapper* transports = _model.User().Transports();
  SpInventoryWrapper* container = transports ? transports->Inventory() : nullptr;
  const auto held = container ? container->Inventory() : nullptr;
  if (!held) return;
  // The ends are checked separately, so a move between two transports needs both within reach.
  if (route.FromInventoryId == held->Id) EnsureReachable(route.FromStorageId);
  if (route.ToInventoryId == held->Id) EnsureReachable(route.ToStorageId);
}

std::shared_ptr<::game::Transport> TransportMovementReactor::Transport(int32_t storageId) const {
  SpTransportsWrapper* transports = _model.User().Transports();
  if (!transports) return nullptr;
  SpInventoryWrapper* container = transports->Inventory();
  for (const auto& transport : transports->All()) {
    if (!transport) continue;
    if (transport->StorageId == storageId) return transport;
    const auto storage = container ? container->Storage(transport->StorageId) : nullptr;
    // The transport's own storage id was already compared above, so only the search for bags is
    // skipped.
    if (!storage) continue;
    // The items as Items().All() lists them, read from the record without copying the list.
    for (const auto& [id, item] : storage->Storage()->Items) {
      // If a transport with storage 5 holds a bag linked to storage 9, both 5 and 9 lead to it.
      // Bags lying inside storage 9 are not searched.
      if (item && item->EquipmentInfo && item->EquipmentInfo->BackpackInfo &&
          item->EquipmentInfo->BackpackInfo->StorageId == storageId) {
        return transport;
      }
    }
  }
  return nullptr;
}

void TransportMovementReactor::EnsureReachable(int32_t storageId) const {
  const std::shared_ptr<::game::Transport> transport = Transport(storageId);
  if (!transport) throw core::LogicException("Cannot move item: transport was not found.");
  // Transports() cannot be null here, since Transport found its result there.
  if (!_model.User().Transports()->CanReach(*transport)) {
    throw core::LogicException("Cannot move item: transport cannot be reached.");
  }
}

}  // namespace game
