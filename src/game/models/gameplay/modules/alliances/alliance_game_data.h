#pragma once

#include "game/models/common/opaque_record.h"

namespace game {

// An alliance's whole state, sent with a full alliance update; its members belong to the
// alliance model.
using AllianceGameData = OpaqueRecord<struct AllianceGameDataTag>;

}  // namespace game
