/*
 * Feeds hand-made download events to the console line writer and compares the complete list of
 * lines it leaves in the output. The order of events matters, because the writer remembers for
 * each download which progress step it last reported. A byte count that reaches no new step
 * therefore adds no line.
 */
#include "apps/headless_client/download_progress_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace apps {
namespace {

using platform::engine::DownloadEvent;
using platform::engine::DownloadEventKind;
using ::testing::ElementsAre;

// The defaults describe a 48000-byte bundle, printed as 48.0 KB since a KB here is 1000 bytes; a
// total of -1 stands for an unknown length.
DownloadEvent IconsEvent(DownloadEventKind kind, int64_t received = 0, int64_t total = 48000) {
  DownloadEvent event;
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
  lines.On(IconsEvent(DownloadEventKind::Started));
  // Of 48000 bytes, 4000 is 8.3 %, below the first step, and 5000 is 10.4 %, giving the 10 % line.
  // 19200 is exactly 40 %, so 20 and 30 are skipped, and 19300 stays in that step. The full 48000
  // prints no 100 % line; Done reports the end.
  for (int64_t received : {1000, 4000, 5000, 19200, 19300, 48000}) {
    lines.On(IconsEvent(DownloadEventKind::Bytes, received));
  }
  auto done = IconsEvent(DownloadEventKind::Done, 48000);
  done.seconds = 0.1;
  lines.On(done);
  auto cached = IconsEvent(DownloadEventKind::Cached);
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
  // The download begins with 19200 of 48000 bytes already there, so no progress line announces the
  // 40 % it starts from.
  auto started = IconsEvent(DownloadEventKind::Started, 19200);
  started.offset = 19200;
  lines.On(started);
  auto resumed = IconsEvent(DownloadEventKind::Resumed, 19200);
  resumed.offset = 19200;
  resumed.attempt = 2;
  resumed.attempts = 2;
  lines.On(resumed);
  lines.On(IconsEvent(DownloadEventKind::Bytes, 20000));  // still the 40 % step
  auto failed = IconsEvent(DownloadEventKind::Failed, 20000);
  failed.error = "HTTP/1.1 404 Not Found";
  failed.attempt = 2;
  failed.attempts = 2;
  lines.On(failed);
  failed.attempt = failed.attempts = 0;  // a download that does not know its attempt
  lines.On(failed);

  // Without a total the start line has no size and progress is told in bytes received: 500000 is
  // too little for a line, 1100000 gives one, 1200000 is too close to it, and 2200000 gives the
  // next.
  lines.On(IconsEvent(DownloadEventKind::Started, 0, -1));
  for (int64_t received : {500000, 1100000, 1200000, 2200000}) {
    lines.On(IconsEvent(DownloadEventKind::Bytes, received, -1));
  }
  EXPECT_THAT(
      output.Lines(),
      ElementsAre("download ui_icons 1.89.0/7 (48.0 KB)",
                  "download ui_icons resumed at 19.2 KB (attempt 2 of 2)",
                  "download ui_icons failed: HTTP/1.1 404 Not Found (attempt 2 of 2)",
                  "download ui_icons failed: HTTP/1.1 404 Not Found", "download ui_icons 1.89.0/7",
                  "download ui_icons 1100.0 KB", "download ui_icons 2200.0 KB"));
}

TEST(DownloadProgressLinesTest, SoundPackagesHaveTheirOwnLinesBesideABundleOfTheSameName) {
  std::ostringstream out;
  ConsoleOutput output{out};
  DownloadProgressLines lines(output);
  // The name equals the bundle's, so the subject has to keep the two progress states apart: at
  // 3000 of 6000 bytes the package stands at 50 %, and sharing that state would swallow the
  // bundle's 10 % line.
  const auto package = [](DownloadEventKind kind, int64_t received) {
    DownloadEvent event;
    event.kind = kind;
    event.subject = platform::engine::DownloadSubject::Package;
    event.name = "ui_icons";
    event.versionKey = "1.89";
    event.received = received;
    event.total = 6000;
    return event;
  };
  lines.On(package(DownloadEventKind::Started, 0));
  lines.On(IconsEvent(DownloadEventKind::Started));
  lines.On(package(DownloadEventKind::Bytes, 3000));
  lines.On(IconsEvent(DownloadEventKind::Bytes, 5000));  // its own 10 % step, not the package's
  auto cut = package(DownloadEventKind::Failed, 3000);
  cut.error = "Connection closed";
  lines.On(cut);
  auto resumed = package(DownloadEventKind::Resumed, 3000);
  resumed.offset = 3000;
  lines.On(resumed);
  auto done = package(DownloadEventKind::Done, 6000);
  done.seconds = 0.3;
  lines.On(done);
  EXPECT_THAT(
      output.Lines(),
      ElementsAre("download package ui_icons 1.89 (6.0 KB)", "download ui_icons 1.89.0/7 (48.0 KB)",
                  "download package ui_icons 50% 3.0/6.0 KB", "download ui_icons 10% 5.0/48.0 KB",
                  "download package ui_icons failed: Connection closed",
                  "download package ui_icons resumed at 3.0 KB",
                  "download package ui_icons done 6.0 KB in 0.3 s"));
}

}  // namespace
}  // namespace apps
