#pragma once

// The records of the player's state that the user envelope carries. Their members belong to the
// gameplay model, which declares them.

#include "game/models/common/opaque_record.h"

namespace game {

// The player's whole state, sent with a full update.
using UserGameData = OpaqueRecord<struct UserGameDataTag>;
// One optimistic real-time action not yet confirmed by the server.
using PreliminaryActionDto = OpaqueRecord<struct PreliminaryActionDtoTag>;
// The server's answer to one sent preliminary action.
using PreliminaryActionResponseDto = OpaqueRecord<struct PreliminaryActionResponseDtoTag>;

}  // namespace game
