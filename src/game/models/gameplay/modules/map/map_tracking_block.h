#pragma once

// The client's knowledge of one map block: the server's hashes of the block's map contents and of
// its travelling players as last received; both 0 for a block never loaded.

#include <cstdint>

#include "json/record.h"

namespace game {

struct MapTrackingBlock final {
  int32_t Id = 0;
  int64_t MapHash = 0;
  int64_t MovingUsersHash = 0;

  MapTrackingBlock() = default;
  MapTrackingBlock(int32_t id, int64_t mapHash, int64_t movingUsersHash)
      : Id(id), MapHash(mapHash), MovingUsersHash(movingUsersHash) {}

  friend bool operator==(const MapTrackingBlock& a, const MapTrackingBlock& b) noexcept {
    return a.Id == b.Id && a.MapHash == b.MapHash && a.MovingUsersHash == b.MovingUsersHash;
  }

  // (((Id × 397) ^ MapHash) × 397) ^ MovingUsersHash over the integers' hash codes (a 64-bit
  // value's is its low half XOR its high half), in 32-bit arithmetic.
  int32_t GetHashCode() const noexcept {
    const auto wide = [](int64_t v) {
      const auto bits = static_cast<uint64_t>(v);
      return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
    };
    uint32_t hash = static_cast<uint32_t>(Id);
    hash = (hash * 397u) ^ wide(MapHash);
    hash = (hash * 397u) ^ wide(MovingUsersHash);
    return static_cast<int32_t>(hash);
  }

  JSON_RECORD(MapTrackingBlock, JF(Id, "i"), JF(MapHash, "m"), JF(MovingUsersHash, "u"));
};

}  // namespace game
