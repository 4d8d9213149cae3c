#include "apps/headless_client/download_progress_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace apps {
namespace {

using platform::engine::BundleDownloadEvent;
using platform::engine::BundleDownloadEventKind;
using ::testing::ElementsAre;

BundleDownloadEvent IconsEvent(BundleDownloadEventKind kind, int64_t received = 0,
                               int64_t total = 48000) {
  BundleDownloadEvent event;
  event.kind = kind;
  event.name = "ui_icons";
  event.versionKey = "1.89.0";
  event.bundleVersion = 7;
  event.received = received;
  event.total = total;
  return event;
}

TEST(DownloadProgressLinesTest, AKnownLengthGivesOneLinePerTenPercentStep) {
  std::ostringstream out;
  ConsoleOutput output{out};
  DownloadProgressLines lines(output);
  lines.On(IconsEvent(BundleDownloadEventKind::Started));
  for (int64_t received : {1000, 4000, 5000, 19200, 19300, 48000}) {
    lines.On(IconsEvent(BundleDownloadEventKind::Bytes, received));
  }
  auto done = IconsEvent(BundleDownloadEventKind::Done, 48000);
  done.seconds = 0.1;
  lines.On(done);
  auto cached = IconsEvent(BundleDownloadEventKind::Cached);
  cached.name = "ui_common";
  lines.On(cached);
  EXPECT_THAT(
      output.Lines(),
      ElementsAre("download ui_icons 1.89.0/7 (48.0 KB)", "download ui_icons 10% 5.0/48.0 KB",
                  "download ui_icons 40% 19.2/48.0 KB", "download ui_icons done 48.0 KB in 0.1 s",
                  "bundle ui_common from the cache"));
}

TEST(DownloadProgressLinesTest, ResumesFailuresAndUnknownLengths) {
  std::ostringstream out;
  ConsoleOutput output{out};
  DownloadProgressLines lines(output);
  auto started = IconsEvent(BundleDownloadEventKind::Started, 19200);
  started.offset = 19200;
  lines.On(started);
  auto resumed = IconsEvent(BundleDownloadEventKind::Resumed, 19200);
  resumed.offset = 19200;
  lines.On(resumed);
  lines.On(IconsEvent(BundleDownloadEventKind::Bytes, 20000));  // still the 40 % step
  auto failed = IconsEvent(BundleDownloadEventKind::Failed, 20000);
  failed.error = "HTTP/1.1 404 Not Found";
  lines.On(failed);

  lines.On(IconsEvent(BundleDownloadEventKind::Started, 0, -1));
  for (int64_t received : {500000, 1100000, 1200000, 2200000}) {
    lines.On(IconsEvent(BundleDownloadEventKind::Bytes, received, -1));
  }
  EXPECT_THAT(
      output.Lines(),
      ElementsAre("download ui_icons 1.89.0/7 (48.0 KB)", "download ui_icons resumed at 19.2 KB",
                  "download ui_icons failed: HTTP/1.1 404 Not Found", "download ui_icons 1.89.0/7",
                  "download ui_icons 1100.0 KB", "download ui_icons 2200.0 KB"));
}

}  // namespace
}  // namespace apps
