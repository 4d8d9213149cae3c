#pragma once

// Why the hero died, the key of the death counts in the player's statistics.

#include <cstdint>

namespace game {

enum class DeathReasonId : int32_t {
  Unknown = 0,
  Hunger = 1,
  Fight = 2,
  Thirst = 3,
  HungerAndThirst = 4,
};

}  // namespace game
