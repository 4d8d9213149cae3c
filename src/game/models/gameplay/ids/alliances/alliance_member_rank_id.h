#pragma once

#include <cstdint>

namespace game {

// A member's rank in an alliance; a smaller number is a higher rank.
enum class AllianceMemberRankId : int32_t {
  Leader = 10,
  Member = 90,
  Invited = 1000,
};

}  // namespace game
