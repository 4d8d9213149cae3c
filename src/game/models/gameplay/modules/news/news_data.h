#pragma once

// The news the sign-in reply carries (key "x" of the sign-in result). Its module adds the members;
// until then it is read as a tree. The client never writes it back.

#include "game/models/common/opaque_record.h"

namespace game {

using NewsData = OpaqueRecord<struct NewsDataTag>;

}  // namespace game
