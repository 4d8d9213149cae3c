/*
 * Covers the retry policy for bundle downloads and the URL they are fetched from. The settings
 * hold two lists indexed by attempt, counted from 0: delays in milliseconds and timeouts in
 * seconds. Given a speed, the timeout of an attempt is the larger of its list entry and the time
 * the size would need with all parallel downloads sharing the line.
 */
#include "bundles/bundles_failover.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "bundles/bundle_info.h"
#include "bundles/bundle_url_builder.h"

namespace bundles {
namespace {

// Takes the timeouts first, while the settings begin with the intervals. Both have the same type,
// so a swap would still compile.
BundlesFailover FailoverWith(std::optional<std::vector<int32_t>> timeouts,
                             std::optional<std::vector<int32_t>> intervals = std::nullopt,
                             int32_t speed = 0, int32_t parallel = 10) {
  BundlesFailover failover;
  failover.SetSettings({std::move(intervals), std::move(timeouts), speed, parallel});
  return failover;
}

// MaxAttempts is the index of the last attempt, not a count: two timeouts give 1, and 40 entries
// cut to ten give 9. Past the end of the list the timeout is 30.
TEST(BundlesFailoverTest, AttemptsAndTimeoutsFollowTheTimeoutList) {
  struct Case {
    std::optional<std::vector<int32_t>> timeouts;
    int32_t maxAttempts;
    int32_t timeout0, timeout1, timeout2;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 0, 30, 30, 30},
      {std::vector<int32_t>{}, 0, 30, 30, 30},
      {std::vector<int32_t>{60}, 0, 60, 30, 30},
      {std::vector<int32_t>{180, 300}, 1, 180, 300, 30},
      // A timeout of 0 or less is the default; a list longer than ten attempts is cut.
      {std::vector<int32_t>{0, -5, 7}, 2, 30, 30, 7},
      {std::vector<int32_t>(40, 5), 9, 5, 5, 5},
  };
  for (const auto& c : cases) {
    const auto failover = FailoverWith(c.timeouts);
    EXPECT_EQ(failover.MaxAttempts(), c.maxAttempts);
    EXPECT_EQ(failover.FetchTimeout(0), c.timeout0);
    EXPECT_EQ(failover.FetchTimeout(1), c.timeout1);
    EXPECT_EQ(failover.FetchTimeout(2), c.timeout2);
  }
  // A fresh failover: one attempt of 30 s, no delay, no size-based timeout.
  BundlesFailover fresh;
  EXPECT_EQ(fresh.MaxAttempts(), 0);
  EXPECT_EQ(fresh.FetchTimeout(0, 5'000'000), 30);
  EXPECT_EQ(fresh.FetchDelay(0), 0);
}

TEST(BundlesFailoverTest, DelaysAreMillisecondsCappedAtThirtySeconds) {
  const auto failover = FailoverWith(std::nullopt, std::vector<int32_t>{3000, 500, 900000, -1});
  EXPECT_EQ(failover.FetchDelay(0), 3000);
  EXPECT_EQ(failover.FetchDelay(1), 500);
  // 900000 is cut to 30000. A negative entry gives 0, and so does attempt 4, which lies past the
  // end.
  EXPECT_EQ(failover.FetchDelay(2), 30000);
  EXPECT_EQ(failover.FetchDelay(3), 0);
  EXPECT_EQ(failover.FetchDelay(4), 0);
}

TEST(BundlesFailoverTest, TheTimeoutGrowsWithTheSizeWhenASpeedIsGiven) {
  // 1,000,000 bit/s is 125,000 bytes/s; ten downloads share it: 10 x 40 s for 5,000,000 bytes.
  const auto failover = FailoverWith(std::vector<int32_t>{180, 300}, std::nullopt, 1'000'000, 10);
  EXPECT_EQ(failover.TimeoutRelativeToSize(5'000'000), 400);
  EXPECT_EQ(failover.FetchTimeout(0, 5'000'000), 400);
  // 1,000,000 bytes take 8 s, times ten is 80 s; that is below the listed 300, so the list wins.
  EXPECT_EQ(failover.FetchTimeout(1, 1'000'000), 300);
  EXPECT_EQ(failover.FetchTimeout(0, 0), 180);

  // 7 bit/s is a byte rate of 0: no size-based timeout.
  const auto slow = FailoverWith(std::vector<int32_t>{180}, std::nullopt, 7, 10);
  EXPECT_EQ(slow.TimeoutRelativeToSize(5'000'000), 0);
  EXPECT_EQ(slow.FetchTimeout(0, 5'000'000), 180);

  // The product is clamped instead of wrapping.
  const auto huge =
      FailoverWith(std::nullopt, std::nullopt, 8, std::numeric_limits<int32_t>::max());
  // At one byte per second the size takes 2^40 s. Times 2^31 - 1 this passes even 64 bits, so
  // clamping only the finished product would come too late.
  EXPECT_EQ(huge.TimeoutRelativeToSize(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
}

TEST(BundleUrlBuilderTest, TheUrlNamesTheChosenBuildNotTheApplicationVersion) {
  BundleClientVersionInfo build;
  build.BundleVersion = 7;
  const BundleInfo info(build, "ui_icons", 0, AppVersion{1, 4, 0}, true, false,
                        DownloadPriority::Regular, 0);
  const BundleUrlBuilderWrapper cdn("http://127.0.0.1:41234/cdn", TextureCompressionType::ETC2);
  const std::string url =
      "http://127.0.0.1:41234/cdn/ui_icons/1.4.0/7/Linux-ETC2/ui_icons_1.4.0.bundle";
  EXPECT_EQ(cdn.Build(info), url);
  // The version in the name has dots as well: only the folders and the last extension are removed.
  EXPECT_EQ(BundleFileNameWithoutExtension(url), "ui_icons_1.4.0");
  const BundleUrlBuilderWrapper astc("B", TextureCompressionType::ASTC);
  EXPECT_EQ(astc.Build(info), "B/ui_icons/1.4.0/7/Linux-ASTC/ui_icons_1.4.0.bundle");
}

}  // namespace
}  // namespace bundles
