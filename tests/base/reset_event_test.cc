/*
 * Checks two events, one that a successful wait clears and one that stays set until Reset. Waits
 * of zero milliseconds only poll the state.
 */
#include "base/reset_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace base {
namespace {

using std::chrono::milliseconds;

TEST(ResetEventTest, AutoResetReleasesOneWaitThenTurnsUnsignalled) {
  AutoResetEvent event(true);
  EXPECT_TRUE(event.WaitOne(milliseconds(0)));
  EXPECT_FALSE(event.WaitOne(milliseconds(0)));
  event.Set();
  // Reset takes back a signal that no wait has used yet.
  event.Reset();
  EXPECT_FALSE(event.WaitOne(milliseconds(0)));
}

TEST(ResetEventTest, ManualResetStaysSignalledUntilReset) {
  ManualResetEvent event(false);
  EXPECT_FALSE(event.WaitOne(milliseconds(0)));
  event.Set();
  EXPECT_TRUE(event.WaitOne(milliseconds(0)));
  EXPECT_TRUE(event.WaitOne(milliseconds(0)));
  event.Reset();
  EXPECT_FALSE(event.WaitOne(milliseconds(0)));
}

TEST(ResetEventTest, InfiniteWaitReturnsWhenAnotherThreadSets) {
  AutoResetEvent event(false);
  std::thread setter([&] { event.Set(); });
  // A timeout of -1 waits without limit. The result is the same if the setter ran first, since the
  // signal is kept.
  EXPECT_TRUE(event.WaitOne(milliseconds(-1)));
  setter.join();
}

}  // namespace
}  // namespace base
