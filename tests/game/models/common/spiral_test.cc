/*
 * Checks a walker that follows a square spiral, one cell per step, and can take many steps in one
 * call. A written-out walk of 21 cells is the reference for single steps and for long jumps.
 * Position, step count and progress along the current leg are separate state, so changing one
 * leaves the others.
 */
#include "game/models/common/spiral.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace game {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Legs of 1, 1, 2, 2, 3, 3, ... cells turning Up, Right, Down, Left.
const Cells kWalk = {{0, 1},  {1, 1},  {1, 0},  {1, -1}, {0, -1},  {-1, -1}, {-1, 0},
                     {-1, 1}, {-1, 2}, {0, 2},  {1, 2},  {2, 2},   {2, 1},   {2, 0},
                     {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2}, {-2, -1}};

TEST(SpiralTest, SingleStepsVisitTheSquareSpiral) {
  Spiral spiral;
  Cells visited;
  for (size_t i = 0; i < kWalk.size(); ++i) {
    spiral.Go(1);
    visited.emplace_back(spiral.X(), spiral.Y());
  }
  EXPECT_EQ(visited, kWalk);
  EXPECT_EQ(spiral.Step(), static_cast<int64_t>(kWalk.size()));
}

TEST(SpiralTest, OneWalkOfNStepsReachesTheCellOfNSingleSteps) {
  for (int64_t n = 1; n <= static_cast<int64_t>(kWalk.size()); ++n) {
    SCOPED_TRACE(n);
    Spiral once;
    once.Go(n);
    // Entry n - 1 holds the cell reached after n steps, because the start cell is not in the list.
    EXPECT_EQ(std::make_pair(once.X(), once.Y()), kWalk[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(once.Step(), n);
    // And the walk goes on the same afterwards.
    Spiral split(n);
    // Stopping after n steps, often in the middle of a leg, must lead to the same cell as one walk
    // of n + 3.
    split.Go(3);
    Spiral whole(n + 3);
    EXPECT_EQ(std::make_pair(split.X(), split.Y()), std::make_pair(whole.X(), whole.Y()));
  }
}

TEST(SpiralTest, StartCellAndEmptyWalks) {
  Spiral spiral;
  spiral.Go(4);
  EXPECT_EQ(spiral.X(), 1);
  EXPECT_EQ(spiral.Y(), -1);
  EXPECT_EQ(spiral.Step(), 4);
  // Zero and negative counts move nothing and do not turn the step count back.
  spiral.Go(0);
  spiral.Go(-1);
  EXPECT_EQ(spiral.X(), 1);
  EXPECT_EQ(spiral.Y(), -1);
  EXPECT_EQ(spiral.Step(), 4);

  Spiral offset(10, 20);
  // Four steps move by (1, -1) from whatever start is given, so (10, 20) becomes (11, 19).
  offset.Go(4);
  EXPECT_EQ(offset.X(), 11);
  EXPECT_EQ(offset.Y(), 19);

  offset.SetX(0);
  offset.SetY(0);
  // Setting the count to 0 does not restart the spiral. Four steps finished the legs of 1, 1 and 2
  // cells, so the next leg goes Left.
  offset.SetStep(0);
  offset.Go(1);  // the leg state goes on: the fifth cell's move, one step Left
  EXPECT_EQ(offset.X(), -1);
  EXPECT_EQ(offset.Y(), 0);
}

}  // namespace
}  // namespace game
