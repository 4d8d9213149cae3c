#pragma once

// What the crafting sub-tab reads of a bench of the current scene: its storage, the first slot
// range of type Crafting of the storage's static type (the result slot), and the count lying in
// that range's first slot (none when the slot is empty); and the bench's crafting order.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct CraftingOrder;
struct SceneObject;

struct BenchResultSlot {
  std::shared_ptr<const InventoryStorageWrapperReadonly> Storage;  // null without one
  std::optional<SlotRange> Range;                                  // none without a result range
  std::optional<int32_t> Count;  // none: no range, or its first slot is empty
};

BenchResultSlot BenchResultSlotOf(const IGameplayModelReadonly& model, const SceneObject& bench,
                                  const IStaticDataService& statics);

// The bench's order in the crafting module; null without one or when the module lacks it.
std::shared_ptr<CraftingOrder> BenchOrderOf(const IGameplayModelReadonly& model,
                                            const SceneObject& bench);

}  // namespace game
