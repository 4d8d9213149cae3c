/*
 * Finds cached journeys by where their straight path runs, not by where the traveller is now:
 * departure and arrival times play no part. Both queries scan the whole cache through
 * JourneyCrosses; the block query first turns each block id into a rectangle.
 */
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"

#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/alliances/cohen_sutherland_clipping.h"
#include "game/models/gameplay/modules/map/map_block_utils.h"

namespace game {
namespace {

// Wraps around in 32 bits, as map rectangles do.
int32_t BlockFarEdge(int32_t corner, int32_t blockSize) {
  // Added as unsigned because signed overflow is undefined; corner 20 with size 10 gives 30.
  return static_cast<int32_t>(static_cast<uint32_t>(corner) + static_cast<uint32_t>(blockSize));
}

// Both ends are tested first, since Clip receives the dereferenced cells.
bool JourneyCrosses(const MapRect& rect, const MovingUserNote& note) {
  return note.From && note.To && CohenSutherlandClipping::Clip(rect, *note.From, *note.To);
}

}  // namespace

std::vector<std::shared_ptr<const MovingUserNote>> MovingUserNoteWrapper::GetByMapRect(
    const MapRect& rect) const {
  std::vector<std::shared_ptr<const MovingUserNote>> found;
  for (const auto& [id, note] : Notes()) {
    if (JourneyCrosses(rect, *note)) found.push_back(note);
  }
  return found;
}

base::Dictionary<int64_t, std::shared_ptr<const MovingUserNote>>
MovingUserNoteWrapper::GetByBlockIds(const std::vector<int32_t>& blockIds,
                                     int32_t blockSize) const {
  base::Dictionary<int64_t, std::shared_ptr<const MovingUserNote>> found;
  for (const int32_t blockId : blockIds) {
    const Vec2Int corner = MapBlockUtils::FromBlockId(blockId, blockSize);
    const MapRect block(corner.X(), corner.Y(), BlockFarEdge(corner.X(), blockSize),
                        BlockFarEdge(corner.Y(), blockSize));
    for (const auto& [id, note] : Notes()) {
      // A long path can cross several of the blocks; testing the id first also spares clipping a
      // journey already found.
      if (!found.ContainsKey(id) && JourneyCrosses(block, *note)) found.Set(id, note);
    }
  }
  return found;
}

}  // namespace game
