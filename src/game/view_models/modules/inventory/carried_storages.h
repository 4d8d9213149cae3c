#pragma once

// What the views of the player's carried items follow: the player's container, the pockets and
// the worn backpack, whose storage changes when a backpack is put on, swapped or taken off.

#include <cstdint>
#include <optional>

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class IInventoryWrapperReadonly;

// The worn backpack's storage id; none without a player's container or a backpack.
std::optional<int32_t> WornBackpackId(const IInventoryWrapperReadonly* inventory);

// Enables `subscriber` on the container's, the pockets' and the worn backpack's change events;
// answers the backpack's id, none without one.
std::optional<int32_t> EnableOnCarriedStorages(GameplayRefreshableViewModelSubscriber& subscriber,
                                               const IInventoryWrapperReadonly& inventory);

}  // namespace game
