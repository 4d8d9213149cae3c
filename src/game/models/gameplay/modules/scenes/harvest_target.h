#pragma once

// An object the player's automatic gathering aims at; kept in memory only.

#include <cstdint>
#include <optional>

namespace game {

struct HarvestTarget final {
  std::optional<int32_t> Id;  // a scene object id
  std::optional<int32_t> Priority;
  bool HasInteractionMark = false;

  friend bool operator==(const HarvestTarget&, const HarvestTarget&) = default;
};

}  // namespace game
