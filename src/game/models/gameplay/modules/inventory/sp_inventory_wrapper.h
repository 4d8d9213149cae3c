#pragma once

// A container of the signed-in player's model (the player's own, a scene's, the transports'),
// with the player's rules on it: the choice of a mining instrument.

#include <memory>
#include <optional>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"

namespace game {

class InventoryStorageWrapperReadonly;

class SpInventoryWrapper final : public InventoryWrapper,
                                 public virtual ISpInventoryWrapperReadonly {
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

  std::optional<core::LogicException> ValidateMiningInstrument(
      const SceneObject& resource) const override;
  std::optional<core::LogicException> ValidateMiningInstrument(
      const SceneObject& resource, std::shared_ptr<InventoryItem>& item,
      std::shared_ptr<const InventoryStorageWrapperReadonly>& storage) const override;
  bool TryGetInstrument(const SceneObject& resource, const InventoryStorageWrapperReadonly* storage,
                        std::shared_ptr<InventoryItem>& item) const override;
};

}  // namespace game
