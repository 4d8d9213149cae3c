#include "game/view_models/modules/inventory/carried_storages.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

namespace game {

std::optional<int32_t> WornBackpackId(const IInventoryWrapperReadonly* inventory) {
  if (!inventory) return std::nullopt;
  const auto backpack = inventory->Backpack();
  return backpack ? std::optional<int32_t>(backpack->Id()) : std::nullopt;
}

std::optional<int32_t> EnableOnCarriedStorages(GameplayRefreshableViewModelSubscriber& subscriber,
                                               const IInventoryWrapperReadonly& inventory) {
  subscriber.Enable(inventory.OnChanged());
  if (const auto pockets = inventory.Pockets()) subscriber.Enable(pockets->OnChanged);
  const auto backpack = inventory.Backpack();
  if (!backpack) return std::nullopt;
  subscriber.Enable(backpack->OnChanged);
  return backpack->Id();
}

}  // namespace game
