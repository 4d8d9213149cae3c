/*
 * Checks the process-wide list of notification flags: Flags returns the same five in a fixed order
 * even when two threads ask at once, and Set throws for a flag it cannot take and leaves the list
 * as it was.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {
namespace {

using F = LocalNotificationFlags;

TEST(LocalNotificationFlagsTest, TheFiveNumberedFlagsAreRegisteredOnceFromTwoThreadsAtOnce) {
  std::vector<int32_t> first;
  std::vector<int32_t> second;
  std::thread a([&] { first = F::Flags(); });
  std::thread b([&] { second = F::Flags(); });
  a.join();
  b.join();
  const std::vector<int32_t> expected{33554432, 268435456, 805306368, 134217728, 150994944};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  EXPECT_EQ(F::CraftingFinished, 268435456);
  EXPECT_EQ(F::CraftingFinishedReminder, 805306368);
}

TEST(LocalNotificationFlagsTest, SetRefusesALowBitAndAFlagAlreadyAdded) {
  // A flag must survive the mask unchanged, and CustomFlag | 1 would lose its lowest bit. Flags
  // with clear low bits are refused when the list already holds them, as it does here without an
  // earlier Set in this test.
  const struct {
    int32_t flag;
    const char* message;
  } cases[] = {{F::CustomFlag | 1, "Mask changed the flag."},
               {F::ReactivateUserOn2Day, "Mask changed the flag."},
               {F::CustomFlag, "Flag has already been added."},
               {F::LoyaltyRewardAvailableReminder, "Flag has already been added."}};
  for (const auto& c : cases) {
    try {
      F::Set(c.flag);
      ADD_FAILURE() << c.flag << " was registered";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.flag;
    }
  }
  EXPECT_EQ(F::Flags().size(), 5u);
}

}  // namespace
}  // namespace game
