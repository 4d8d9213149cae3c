/*
 * Turns download events into status lines, thinning the byte events to one line per step of
 * progress. The last step written is kept per line prefix from the start of a download until it is
 * done or has failed, and a byte event is written only when it goes beyond that step.
 */
#include "apps/headless_client/download_progress_lines.h"

#include <cstdio>

namespace apps {
namespace {

std::string DownloadLineNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

constexpr int64_t kDownloadLineMiB = int64_t{1} << 20;

// " (attempt 2 of 2)" when the download knows its attempt.
std::string DownloadLineAttempt(const platform::engine::DownloadEvent& event) {
  if (event.attempt <= 0 || event.attempts <= 0) return {};
  return " (attempt " + std::to_string(event.attempt) + " of " + std::to_string(event.attempts) +
         ")";
}

}  // namespace

std::string DownloadProgressLines::Kilobytes(int64_t bytes) {
  return DownloadLineNumber(static_cast<double>(bytes) / 1000.0) + " KB";
}

void DownloadProgressLines::On(const platform::engine::DownloadEvent& event) {
  using Kind = platform::engine::DownloadEventKind;
  const bool package = event.subject == platform::engine::DownloadSubject::Package;
  const std::string prefix = (package ? "download package " : "download ") + event.name + " ";
  switch (event.kind) {
    case Kind::Started:
      // A download that starts partway counts the steps behind it as reported: offset 450 of 1000
      // stores 4, so the next line is the one for 50%.
      _reportedStep[prefix] =
          event.total > 0 ? event.offset * 10 / event.total : event.offset / kDownloadLineMiB;
      // A total of zero is still printed as a size, while the step division above needs a total
      // over zero.
      _output.Status(prefix + event.versionKey +
                     (package ? std::string() : "/" + std::to_string(event.bundleVersion)) +
                     (event.total >= 0 ? " (" + Kilobytes(event.total) + ")" : std::string()));
      break;
    case Kind::Resumed:
      _output.Status(prefix + "resumed at " + Kilobytes(event.offset) + DownloadLineAttempt(event));
      break;
    case Kind::Bytes: {
      // Integer division rounds down: 370 of 1000 bytes is step 3, written as 30%; without a
      // total, 3500000 bytes is step 3 as well, counted in whole MiB.
      const int64_t step =
          event.total > 0 ? event.received * 10 / event.total : event.received / kDownloadLineMiB;
      auto& reported = _reportedStep[prefix];
      if (step <= reported) break;
      reported = step;
      if (event.total > 0) {
        if (step >= 10) break;  // the end has its own line
        _output.Status(prefix + std::to_string(step * 10) + "% " +
                       DownloadLineNumber(static_cast<double>(event.received) / 1000.0) + "/" +
                       Kilobytes(event.total));
      } else {
        _output.Status(prefix + Kilobytes(event.received));
      }
      break;
    }
    case Kind::Done:
      // Forgetting the step lets a later download with the same prefix report from the beginning
      // again.
      _reportedStep.erase(prefix);
      _output.Status(prefix + "done " + Kilobytes(event.received) + " in " +
                     DownloadLineNumber(event.seconds) + " s");
      break;
    case Kind::Failed:
      _reportedStep.erase(prefix);
      _output.Status(prefix + "failed: " + event.error + DownloadLineAttempt(event));
      break;
    case Kind::Cached:
      _output.Status((package ? "package " : "bundle ") + event.name + " from the cache");
      break;
  }
}

}  // namespace apps
