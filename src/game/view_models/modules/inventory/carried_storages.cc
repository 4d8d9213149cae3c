/*
 * Finds the storages that a view of carried items listens to and reports the id of the worn
 * backpack among them. A caller keeps the id that EnableOnCarriedStorages returned and compares it
 * with WornBackpackId at its refresh; a difference means that the subscription still follows the
 * former backpack and has to be renewed.
 */
#include "game/view_models/modules/inventory/carried_storages.h"

#include <cstdint>

#include "core/view_models/pass_cache.h"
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
  // Within a refresh pass the model stands still: every panel and cell that checks the backpack
  // it follows takes the pass's one answer.
  thread_local core::PassCache<const IInventoryWrapperReadonly*, std::optional<int32_t>> answers;
  return answers.Get(inventory, [&] { return LookUpWornBackpackId(*inventory); });
}

std::optional<int32_t> EnableOnCarriedStorages(GameplayRefreshableViewModelSubscriber& subscriber,
                                               const IInventoryWrapperReadonly& inventory) {
  subscriber.Enable(inventory.OnChanged());
  if (const auto pockets = inventory.Pockets()) subscriber.Enable(pockets->OnChanged);
  const auto backpack = inventory.Backpack();
  // The container and the pockets stay enabled here, and the empty answer equals that of
  // WornBackpackId until a backpack is put on.
  if (!backpack) return std::nullopt;
  subscriber.Enable(backpack->OnChanged);
  return backpack->Id();
}

}  // namespace game
