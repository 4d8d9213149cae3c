#pragma once

// The tabs of the transport form "TransportForm".

#include <cstdint>

namespace game {

enum class TransportTabs : int32_t {
  UpdateTransport = 0,  // the stable's upgrade panel
  Horse = 1,            // the horse screen
};

}  // namespace game
