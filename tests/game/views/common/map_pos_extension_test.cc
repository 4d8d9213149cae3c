#include "game/views/common/map_pos_extension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace game {
namespace {

using platform::engine::Vector3;

TEST(MapPosExtensionTest, ScalarConversionsDoubleAndHalveAndTruncateTowardZero) {
  struct Case {
    float value;
    int32_t engine;
  };
  for (const Case& c : std::vector<Case>{{1.75f, 3},
                                         {-1.75f, -3},
                                         {0.4f, 0},
                                         {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
                                         {3e9f, INT32_MIN}}) {
    EXPECT_EQ(MapPosExtension::ToEngine(c.value), c.engine) << c.value;
  }
  EXPECT_EQ(MapPosExtension::ToEngine(int32_t{7}), 14);
  EXPECT_FLOAT_EQ(MapPosExtension::ToEngine(1.25), 2.5f);
  EXPECT_DOUBLE_EQ(MapPosExtension::FromEngine(3.0f), 1.5);
}

TEST(MapPosExtensionTest, VectorFormsPutTheMapOnTheGroundPlane) {
  struct Case {
    const char* form;
    Vector3 result;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"Vec2IntRef", MapPosExtension::ToVector3(Vec2IntRef(3, -4)), {6, 0, -8}},
      {"Vec2Int", MapPosExtension::ToVector3(Vec2Int(3, -4)), {6, 0, -8}},
      {"Vec2DoubleRef", MapPosExtension::ToVector3(Vec2DoubleRef(1.25, 2.5)), {2.5f, 0, 5}},
      {"Vec2Double", MapPosExtension::ToVector3(Vec2Double(1.25, 2.5)), {2.5f, 0, 5}},
      {"Vec2Double with y", MapPosExtension::ToVector3(Vec2Double(1.25, 2.5), 7.0f), {2.5f, 7, 5}},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.result.x, c.expected.x) << c.form;
    EXPECT_FLOAT_EQ(c.result.y, c.expected.y) << c.form;
    EXPECT_FLOAT_EQ(c.result.z, c.expected.z) << c.form;
  }
  const auto back = MapPosExtension::ToVec2DoubleRef({4, 10, 6});
  EXPECT_DOUBLE_EQ(back->X, 2.0);
  EXPECT_DOUBLE_EQ(back->Y, 3.0);
}

}  // namespace
}  // namespace game
