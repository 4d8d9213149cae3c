#include "platform/engine/animation_curve.h"

#include <gtest/gtest.h>

namespace platform::engine {
namespace {

TEST(AnimationCurveTest, TheLinearCurveIsTheIdentityAndEveryCurveClampsOutsideItsKeys) {
  const AnimationCurve linear = AnimationCurve::Linear01();
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_NEAR(linear.Evaluate(t), t, 1e-6) << t;
  EXPECT_FLOAT_EQ(linear.Evaluate(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(4.0f), 1.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(0.5f), 7.0f);
}

TEST(AnimationCurveTest, SegmentsAreCubicHermiteOverTheirOwnSpan) {
  // Flat tangents ease in and out: smoothstep, scaled to the segment.
  const AnimationCurve eased({{0, 0, 0, 0}, {2, 10, 0, 0}, {3, 4, 0, 0}});
  EXPECT_FLOAT_EQ(eased.Evaluate(1.0f), 5.0f);
  EXPECT_FLOAT_EQ(eased.Evaluate(0.5f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));
  EXPECT_FLOAT_EQ(eased.Evaluate(2.0f), 10.0f);
  EXPECT_FLOAT_EQ(eased.Evaluate(2.5f), 7.0f);
  // A steep tangent overshoots the end value inside the segment.
  const AnimationCurve overshoot({{0, 0, 0, 5}, {1, 1, 0, 0}});
  EXPECT_NEAR(overshoot.Evaluate(0.6f), 0.096f * 5 + 0.648f, 1e-6);
}

}  // namespace
}  // namespace platform::engine
