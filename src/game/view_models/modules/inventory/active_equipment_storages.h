#pragma once

// The equipment storages an item may be worn in where the player is: the player's own equipment,
// then the storage of each transport standing at the player's scene (in a scene, at the in-scene
// state's owner and id; on the map, at the out-of-scene state's), in the transports' list order.
// Read under the guard the caller holds, storage by storage as the walk goes.

#include <functional>

namespace game {

class IGameplayModelReadonly;
class InventoryStorageWrapperReadonly;

// Calls `visit` with each storage in that order until it answers false.
void VisitActiveEquipmentStorages(
    const IGameplayModelReadonly& model,
    const std::function<bool(const InventoryStorageWrapperReadonly&)>& visit);

}  // namespace game
