/*
 * Checks that TruncatedForDisplay turns a double into an int32_t by dropping the fraction,
 * clamping at both ends of the range and mapping NaN to 0.
 */
#include "game/view_models/modules/crafting/crafting_cell_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game {
namespace {

TEST(CraftingCellTextTest, APriceShownAsAnIntegerIsTruncatedAndSaturated) {
  struct Case {
    double value;
    int32_t shown;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // -3.7 gives -3, so the cut is towards zero and not down to -4.
  for (const Case& c : {Case{12.9, 12}, Case{-0.5, 0}, Case{-3.7, -3}, Case{1e12, kMax},
                        Case{-1e12, kMin}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
                        Case{std::numeric_limits<double>::infinity(), kMax}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncatedForDisplay(c.value), c.shown);
  }
}

}  // namespace
}  // namespace game
