#pragma once

// The local server's rules of the recycling commands over a player's kept data: a recycler of
// the current scene starts on an item of its storage, is boosted for crystals, hands its
// currency to the account, and rolls new bonus offers for a price.

#include <cstdint>
#include <string_view>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

bool IsRecyclingCommand(std::string_view serverMethod);
// Applies the recycling command `serverMethod` with its input ("o" of the request) at `now`.
CommandAnswer ApplyRecyclingCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now);

}  // namespace local_server
