#include "game/view_models/modules/inventory/carried_storages.h"

#include <cstdint>

#include "core/view_models/refreshable_view_model_queue.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

namespace game {

namespace {

std::optional<int32_t> LookUpWornBackpackId(const IInventoryWrapperReadonly& inventory) {
  const auto backpack = inventory.Backpack();
  return backpack ? std::optional<int32_t>(backpack->Id()) : std::nullopt;
}

}  // namespace

std::optional<int32_t> WornBackpackId(const IInventoryWrapperReadonly* inventory) {
  if (!inventory) return std::nullopt;
  const uint64_t pass = core::CurrentRefreshPass();
  if (pass == 0) return LookUpWornBackpackId(*inventory);
  // Within a refresh pass the model stands still: every panel and cell that checks the backpack
  // it follows takes the pass's one answer.
  struct Answer {
    uint64_t pass = 0;
    const IInventoryWrapperReadonly* inventory = nullptr;
    std::optional<int32_t> backpackId;
  };
  thread_local Answer last;
  if (last.pass != pass || last.inventory != inventory) {
    last = Answer{pass, inventory, LookUpWornBackpackId(*inventory)};
  }
  return last.backpackId;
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
