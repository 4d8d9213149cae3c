#pragma once

// Whether the player could gather a resource of the current scene now; the client's own record
// on the scene object, never sent or received.

#include <cstdint>

namespace game {

enum class SceneObjectAvailabilityStatus : int32_t {
  Available = 0,
  InstrumentMissing = 1,  // a mine, and the player owns none of its instruments
  InventoryIsFull = 2,    // no room for the resource's loot
};

struct SceneObjectAvailability final {
  SceneObjectAvailabilityStatus Status = SceneObjectAvailabilityStatus::Available;
};

}  // namespace game
