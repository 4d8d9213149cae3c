/*
 * Packs two block coordinates into one 32-bit id and turns an id back into a cell position.
 */
#include "game/models/gameplay/modules/map/map_block_utils.h"

#include "base/exceptions.h"

namespace game {

int32_t MapBlockUtils::GetBlockId(int32_t x, int32_t y) {
  if (x >= 32768 || y >= 32768) throw base::OverflowException();
  // Unsigned shifting and masking keep negatives well defined: (1, -2) gives 65536 | 65534 =
  // 131070, which FromBlockId with size 20 turns into (20, -40).
  const uint32_t high = static_cast<uint32_t>(x) << 16;
  const uint32_t low = static_cast<uint32_t>(y) & 0xFFFFu;
  return static_cast<int32_t>(high | low);
}

Vec2Int MapBlockUtils::FromBlockId(int32_t id, int32_t blockSize) {
  // An arithmetic shift keeps the sign of the high half.
  const int32_t bx = id >> 16;
  const auto by = static_cast<int16_t>(static_cast<uint32_t>(id) & 0xFFFFu);
  return Vec2Int(static_cast<int32_t>(static_cast<uint32_t>(blockSize) * static_cast<uint32_t>(bx)),
                 static_cast<int32_t>(static_cast<uint32_t>(blockSize) *
                                      static_cast<uint32_t>(static_cast<int32_t>(by))));
}

}  // namespace game
