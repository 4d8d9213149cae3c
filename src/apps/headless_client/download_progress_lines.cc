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

}  // namespace

std::string DownloadProgressLines::Kilobytes(int64_t bytes) {
  return DownloadLineNumber(static_cast<double>(bytes) / 1000.0) + " KB";
}

void DownloadProgressLines::On(const platform::engine::BundleDownloadEvent& event) {
  using Kind = platform::engine::BundleDownloadEventKind;
  const std::string prefix = "download " + event.name + " ";
  switch (event.kind) {
    case Kind::Started:
      _reportedStep[event.name] =
          event.total > 0 ? event.offset * 10 / event.total : event.offset / kDownloadLineMiB;
      _output.Status(prefix + event.versionKey + "/" + std::to_string(event.bundleVersion) +
                     (event.total >= 0 ? " (" + Kilobytes(event.total) + ")" : std::string()));
      break;
    case Kind::Resumed:
      _output.Status(prefix + "resumed at " + Kilobytes(event.offset));
      break;
    case Kind::Bytes: {
      const int64_t step =
          event.total > 0 ? event.received * 10 / event.total : event.received / kDownloadLineMiB;
      auto& reported = _reportedStep[event.name];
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
      _reportedStep.erase(event.name);
      _output.Status(prefix + "done " + Kilobytes(event.received) + " in " +
                     DownloadLineNumber(event.seconds) + " s");
      break;
    case Kind::Failed:
      _reportedStep.erase(event.name);
      _output.Status(prefix + "failed: " + event.error);
      break;
    case Kind::Cached:
      _output.Status("bundle " + event.name + " from the cache");
      break;
  }
}

}  // namespace apps
