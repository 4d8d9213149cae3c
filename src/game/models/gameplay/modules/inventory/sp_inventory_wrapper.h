#pragma once

// A container of the signed-in player's model (the player's own, a scene's, the transports'),
// with the player's rules on it: the choice of a mining instrument.

#include <memory>
#include <optional>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

class InventoryStorageWrapperReadonly;

class SpInventoryWrapper final : public InventoryWrapper {
 public:
  // Over the container the source answers at every call.
  SpInventoryWrapper(IGameplayModel& model, ContainerSource source)
      : InventoryWrapper(model, std::move(source)) {}
  // Over one container record.
  SpInventoryWrapper(IGameplayModel& model, std::shared_ptr<InventoryContainer> inventory)
      : InventoryWrapper(model, std::move(inventory)) {}

  using InventoryWrapper::Storage;
  // The storage named by the transport's StorageId; null for a null transport.
  StoragePtr Storage(const Transport* transport) const {
    return transport ? Storage(transport->StorageId) : nullptr;
  }

  // None when the player has a usable instrument for the resource, else the exception to raise:
  // 159 when the equipment, pockets and backpack hold none; 3 when the chosen one (the least
  // durability) has durability 0. The second form also gives the instrument and its storage.
  std::optional<core::LogicException> ValidateMiningInstrument(const SceneObject& resource) const;
  std::optional<core::LogicException> ValidateMiningInstrument(
      const SceneObject& resource, std::shared_ptr<InventoryItem>& item,
      std::shared_ptr<const InventoryStorageWrapperReadonly>& storage) const;
  // The instrument of the storage for the resource: among the items not being crafted that the
  // resource's mining rules accept, the one with the least durability (none counting as the
  // largest int), the first of equal ones. False for a null storage or a resource not mined.
  bool TryGetInstrument(const SceneObject& resource, const InventoryStorageWrapperReadonly* storage,
                        std::shared_ptr<InventoryItem>& item) const;
};

}  // namespace game
