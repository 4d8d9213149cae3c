/*
 * Pins how a notifier counts finished conditions down and runs its callback on the call that takes
 * the count from one to zero. The count is either given directly or taken from a list of flags.
 */
#include "game/view_models/modules/settings/delayed_notifire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game {
namespace {

TEST(DelayedNotifireTest, TheCallbackRunsOnceWhenTheCountWasOneBeforeTheCall) {
  struct Case {
    int32_t count;
    int32_t calls;
    std::vector<int32_t> runsAfterEachCall;
  };
  const std::vector<Case> cases = {
      {0, 2, {0, 0}},     // nothing changed: never
      {1, 3, {1, 1, 1}},  // the first finished command
      {2, 3, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    int32_t runs = 0;
    DelayedNotifire notifier([&runs] { ++runs; }, c.count);
    std::vector<int32_t> seen;
    // With a count of 2, the first call leaves runs at 0, the second raises it to 1 and the third
    // adds nothing, so seen is {0, 1, 1}.
    for (int32_t i = 0; i < c.calls; ++i) {
      notifier.OnConditionComplited();
      seen.push_back(runs);
    }
    EXPECT_EQ(seen, c.runsAfterEachCall);
  }
}

TEST(DelayedNotifireTest, TheConditionsFormCountsTheTrueOnes) {
  EXPECT_EQ(DelayedNotifire([] {}, {true, false, true}).ConditionsCount(), 2);
  EXPECT_EQ(DelayedNotifire([] {}, {false}).ConditionsCount(), 0);
  DelayedNotifire withoutCallback(nullptr, 1);
  withoutCallback.OnConditionComplited();  // nothing to run
  EXPECT_EQ(withoutCallback.ConditionsCount(), 0);
}

}  // namespace
}  // namespace game
