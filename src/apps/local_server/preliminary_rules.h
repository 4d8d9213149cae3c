#pragma once

// The local server's rules of the inventory's preliminary actions (the parts "v", moving items
// between slots, and "x", using an item) and of its server commands over a player's kept data. A
// refusal is a RuleFault with the game's code and text; the caller applies a batch to a copy of
// the data.

#include <cstdint>
#include <string_view>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"

namespace local_server {

// Applies one preliminary action of the inventory (one record of "l"."a"); false when the
// record holds no inventory action.
bool ApplyInventoryPreliminaryAction(PlayerState& state, int64_t accountId, const RawJson& action);

struct CommandAnswer;

bool IsInventoryCommand(std::string_view serverMethod);
// Applies "Inventory.RemoveItem" or the developers' "Inventory.Admin.AddItem" (the units into the
// pockets and the backpack; the whole state answers).
CommandAnswer ApplyInventoryCommand(PlayerState& state, std::string_view serverMethod,
                                    const RawJson& input);

// The container of `containerId` among the player's: its own, the transports', its scenes'.
ItemContainer* FindContainer(PlayerState& state, int32_t containerId);

}  // namespace local_server
