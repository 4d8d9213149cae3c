#pragma once

// The local server's rules of the bank commands over a player's kept data: a stored good moves
// into the inventory, one stack at a time, or all its furniture at once into the home sector.

#include <cstdint>
#include <string_view>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

bool IsBankCommand(std::string_view serverMethod);
// Applies the bank command `serverMethod` with its input ("o" of the request).
CommandAnswer ApplyBankCommand(PlayerState& state, std::string_view serverMethod,
                               const RawJson& input);

}  // namespace local_server
