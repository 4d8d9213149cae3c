#pragma once

#include <cstdint>

namespace game {

// The player's answer to the rate-the-app prompt.
enum class AppRateId : int32_t {
  Yes = 1,
  No = 2,
  Later = 3,
};

}  // namespace game
