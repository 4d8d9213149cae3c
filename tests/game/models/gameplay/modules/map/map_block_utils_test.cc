// Map block ids and their corner cells.

#include "game/models/gameplay/modules/map/map_block_utils.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/exceptions.h"

namespace game {
namespace {

// The id holds x in the upper 16 bits and y in the lower 16: (3, 7) gives 3 * 65536 + 7 = 196615.
// A negative y fills only the lower half, so (0, -1) is 65535, and decoding must restore its sign.
TEST(MapBlockUtilsTest, BlockIdsPackBothCoordinatesAndComeBackAsCornerCells) {
  struct Case {
    int32_t bx;
    int32_t by;
    int32_t id;
  };
  const Case cases[] = {
      {-1, -1, -1},
      {-1, 0, -65536},
      {0, -1, 65535},
      {0, 0, 0},
      {3, 7, 196615},
      {-32768, 0, INT32_MIN},
      {32767, 32767, 2147450879},
      {-2, -32768, -98304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << ", " << c.by);
    EXPECT_EQ(MapBlockUtils::GetBlockId(c.bx, c.by), c.id);
    EXPECT_EQ(MapBlockUtils::GetBlockId(Vec2Int(c.bx, c.by)), c.id);
    // A block size of 1 returns the block coordinates unscaled.
    EXPECT_EQ(MapBlockUtils::FromBlockId(c.id, 1), Vec2Int(c.bx, c.by));
  }
  EXPECT_EQ(MapBlockUtils::FromBlockId(-65536, MapBlockUtils::SectorBlockSize), Vec2Int(-20, 0));
  EXPECT_EQ(MapBlockUtils::FromBlockId(MapBlockUtils::GetBlockId(2, -3), 20), Vec2Int(40, -60));
}

// Only the upper bound throws: 32767 still packs, 32768 does not, and -40000 is let through.
TEST(MapBlockUtilsTest, ACoordinateOf32768OrMoreOverflows) {
  EXPECT_THROW((void)MapBlockUtils::GetBlockId(32768, 0), base::OverflowException);
  EXPECT_THROW((void)MapBlockUtils::GetBlockId(0, 32768), base::OverflowException);
  EXPECT_NO_THROW((void)MapBlockUtils::GetBlockId(-40000, 0));
}

}  // namespace
}  // namespace game
