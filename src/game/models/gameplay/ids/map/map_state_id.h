#pragma once

#include <cstdint>

namespace game {

// The state of a user's camp on the world map, kept by the server.
enum class MapStateId : int32_t {
  Active = 0,
  ActiveMoving = 1,
  Removing = 2,
  Inactive = 3,
};

}  // namespace game
