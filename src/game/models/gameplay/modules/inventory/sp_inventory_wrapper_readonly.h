#pragma once

// What readers of the model see of a container of the signed-in player's model.

#include <memory>
#include <optional>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct InventoryItem;
struct SceneObject;

// What readers see of a container of the signed-in player's model: the container's lookups, the
// storage of a transport and the choice of a mining instrument.
class ISpInventoryWrapperReadonly : public virtual IInventoryWrapperReadonly {
 public:
  using IInventoryWrapperReadonly::Storage;
  // The storage named by the transport's StorageId; null for a null transport.
  ReadonlyStoragePtr Storage(const Transport* transport) const {
    return transport ? StorageImpl(transport->StorageId) : nullptr;
  }

  // None when the player has a usable instrument for the resource, else the exception to raise:
  // 159 when the equipment, pockets and backpack hold none; 3 when the chosen one (the least
  // durability) has durability 0. The second form also gives the instrument and its storage.
  virtual std::optional<core::LogicException> ValidateMiningInstrument(
      const SceneObject& resource) const = 0;
  virtual std::optional<core::LogicException> ValidateMiningInstrument(
      const SceneObject& resource, std::shared_ptr<InventoryItem>& item,
      std::shared_ptr<const InventoryStorageWrapperReadonly>& storage) const = 0;
  // The instrument of the storage for the resource: among the items not being crafted that the
  // resource's mining rules accept, the one with the least durability (none counting as the
  // largest int), the first of equal ones. False for a null storage or a resource not mined.
  virtual bool TryGetInstrument(const SceneObject& resource,
                                const InventoryStorageWrapperReadonly* storage,
                                std::shared_ptr<InventoryItem>& item) const = 0;
};

}  // namespace game
