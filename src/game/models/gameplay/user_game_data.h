#pragma once

// The records of the player's state that the user envelope carries. Their members belong to the
// gameplay model; the transport only passes them along.

#include "json/record.h"

namespace game {

// The player's whole state, sent with a full update.
struct UserGameData {
  JSON_RECORD(UserGameData);
};

// One optimistic real-time action not yet confirmed by the server.
struct PreliminaryActionDto {
  JSON_RECORD(PreliminaryActionDto);
};

// The server's answer to one sent preliminary action.
struct PreliminaryActionResponseDto {
  JSON_RECORD(PreliminaryActionResponseDto);
};

}  // namespace game
