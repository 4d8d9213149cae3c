/*
 * Checks that ClipboardService passes a text and its alert to the clipboard on the main thread and
 * refuses the call on another thread. The recording clipboard keeps each pair, so an empty list
 * shows that a refused call did not reach it. The last test covers the message of a separate
 * exception type.
 */
#include "game/view_models/common/clipboard_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "support/error_text.h"
#include "support/main_thread_fixture.h"
#include "support/plugins/recording_clipboard.h"

namespace game {
namespace {

using Copies = std::vector<std::pair<std::string, std::string>>;

class ClipboardServiceTest : public core::test::MainThreadFixture {
 protected:
  void SetUp() override {
    Add<ClipboardService, IClipboardService>(service);
    StartApp();
  }

  std::shared_ptr<test_support::RecordingClipboard> clipboard =
      std::make_shared<test_support::RecordingClipboard>();
  std::shared_ptr<ClipboardService> service = std::make_shared<ClipboardService>(clipboard);
};

TEST_F(ClipboardServiceTest, CopiesOnTheMainThreadWithTheAlert) {
  service->Copy("hello", std::string(ClipboardService::kChatMessageCopied));
  EXPECT_EQ(clipboard->copies, (Copies{{"hello", "Chat message was copy to clipboard"}}));
}

TEST_F(ClipboardServiceTest, ACopyOffTheMainThreadFailsBeforeTouchingTheClipboard) {
  std::string error;
  // The exception is turned into text inside the thread, because one that escaped the thread
  // function would end the process. The join comes before error is read, so the two threads do not
  // touch it at once.
  std::thread([&] {
    error = test_support::ErrorText<base::InvalidOperationException>(
        [&] { service->Copy("hello", "copied"); });
  }).join();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind("Method must be called on Main Thread", 0), 0u) << error;
  EXPECT_TRUE(clipboard->copies.empty());
}

TEST(DownloadBundleExceptionTest, CarriesItsMessage) {
  const DownloadBundleException e("bundle 'forest' failed: 404");
  EXPECT_STREQ(e.what(), "bundle 'forest' failed: 404");
}

}  // namespace
}  // namespace game
