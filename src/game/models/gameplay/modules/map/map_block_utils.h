#pragma once

// The map blocks: squares of SectorBlockSize cells by which the client follows the world map. A
// block's id packs its two block coordinates: (bx << 16) | (by & 0xFFFF).

#include <cstdint>

#include "game/models/common/vec2_int.h"

namespace game {

class MapBlockUtils final {
 public:
  static constexpr int32_t SectorBlockSize = 20;

  MapBlockUtils() = delete;

  // The id of the block at block coordinates; OverflowException for a coordinate of 32768 or more
  // (negative coordinates pass).
  static int32_t GetBlockId(const Vec2Int& pos) { return GetBlockId(pos.X(), pos.Y()); }
  static int32_t GetBlockId(int32_t x, int32_t y);
  // The block's corner cell: blockSize times each coordinate, the low half read as a signed
  // 16-bit number and the high half keeping its sign.
  static Vec2Int FromBlockId(int32_t id, int32_t blockSize);
};

}  // namespace game
