/*
 * Tests the probe that learns a bundle's size with a HEAD request to a loopback server. Each test
 * makes a request for a URL, steps its routine to the end with RunProbe, then reads Value and the
 * server's request log. Known sizes sit in a static table that outlives a single request, so the
 * log tells whether an answer came from the network or from the table.
 */
#include "bundles/asset_bundle_size_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/main_thread_queue.h"
#include "support/bundle_fixture.h"
#include "support/loopback_server.h"

namespace bundles {
namespace {

class AssetBundleSizeRequestTest : public test::BundleFixture {
 protected:
  // The table is static, so a size left behind by another test would answer without any HEAD
  // request.
  AssetBundleSizeRequestTest() { AssetBundleSizeRequest::ClearKnownSizes(); }
  ~AssetBundleSizeRequestTest() override { AssetBundleSizeRequest::ClearKnownSizes(); }

  // Steps the probe as the runner would, draining the main-thread queue between steps; waits for
  // loopback I/O only.
  static void RunProbe(AssetBundleSizeRequest& probe) {
    auto routine = probe.SendRequest();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (routine.MoveNext()) {
      // A failed ASSERT returns from RunProbe only; the calling test goes on with its own checks.
      ASSERT_LT(std::chrono::steady_clock::now(), limit);
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(100));
      platform::engine::MainThreadQueue::Shared().Drain();
    }
  }

  test_support::LoopbackServer server{{}};
};

TEST_F(AssetBundleSizeRequestTest, AHeadRequestFindsTheSizeOnceAndTheTableAnswersAfter) {
  server.PutFile("/cdn/ui_icons_1.89.0.bundle", std::vector<uint8_t>(123456, 7));
  const std::string url = server.BaseUrl() + "/cdn/ui_icons_1.89.0.bundle";
  AssetBundleSizeRequest probe(url);
  RunProbe(probe);
  EXPECT_EQ(probe.Value, 123456);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "HEAD");
  EXPECT_EQ(ConsoleWith("[Bundle-Head-L]    'ui_icons_1.89.0'").size(), 1u);
  // 123456 bytes are reported as 123 KB, so a KB is 1000 bytes here; 1024 would give 120.
  ASSERT_EQ(ConsoleWith("[Bundle-Head-D]").size(), 1u);
  EXPECT_TRUE(ConsoleWith("[Bundle-Head-D]")[0].starts_with(
      "[Bundle-Head-D]    'ui_icons_1.89.0' , Size = 123 KB, loaded time = "));

  AssetBundleSizeRequest again(url);
  RunProbe(again);
  EXPECT_EQ(again.Value, 123456);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(AssetBundleSizeRequestTest, AFailureGivesZeroAndIsAskedAgain) {
  test_support::TempFolder empty;
  server.ServeFiles("/cdn", empty.Path());
  const std::string url = server.BaseUrl() + "/cdn/missing.bundle";
  AssetBundleSizeRequest probe(url);
  RunProbe(probe);
  EXPECT_EQ(probe.Value, 0);
  EXPECT_EQ(
      ConsoleWith("[Bundle-Head-E]    Error while loading bundle size: HTTP/1.1 404 Not Found")
          .size(),
      1u);
  // The zero of a failed probe is not stored as a known size, so the same URL costs a second
  // request.
  AssetBundleSizeRequest again(url);
  RunProbe(again);
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(AssetBundleSizeRequestTest, TheTableDropsItsOldestUrlBeyondItsLimit) {
  server.PutFile("/f", std::vector<uint8_t>(10, 1));
  const auto urlOf = [&](std::size_t i) { return server.BaseUrl() + "/f?" + std::to_string(i); };
  // The bound is inclusive, so kMaxSizes + 1 URLs are asked. The query string makes each one a
  // separate key while the server answers them all from one file; the last insertion pushes out
  // urlOf(0).
  for (std::size_t i = 0; i <= AssetBundleSizeRequest::kMaxSizes; ++i) {
    AssetBundleSizeRequest probe(urlOf(i));
    RunProbe(probe);
  }
  EXPECT_EQ(AssetBundleSizeRequest::KnownSizeCount(), AssetBundleSizeRequest::kMaxSizes);
  EXPECT_EQ(AssetBundleSizeRequest::KnownSize(urlOf(0)), std::nullopt);
  EXPECT_EQ(AssetBundleSizeRequest::KnownSize(urlOf(1)), 10);
  EXPECT_EQ(AssetBundleSizeRequest::KnownSize(urlOf(AssetBundleSizeRequest::kMaxSizes)), 10);
}

}  // namespace
}  // namespace bundles
