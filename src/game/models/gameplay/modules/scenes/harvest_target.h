#pragma once

// What the player's automatic gathering aims at: a scene object, its priority and whether it
// shows the interaction mark. A plain value, copied whole; the empty value aims at nothing.

#include <cstdint>
#include <optional>

namespace game {

struct HarvestTarget final {
  std::optional<int32_t> Id;        // the target object's id
  std::optional<int32_t> Priority;  // the target's priority
  bool HasInteractionMark = false;  // the target shows the interaction mark

  friend bool operator==(const HarvestTarget&, const HarvestTarget&) = default;
};

}  // namespace game
