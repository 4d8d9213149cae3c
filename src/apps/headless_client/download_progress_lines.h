#pragma once

// The client's download progress lines, for bundles ("download ui_icons ...") and sound packages
// ("download package ambient ..."): one when a download starts, one per 10 % step of a known
// length (per MiB without one), one when it resumes, and one when it ends or is served from the
// cache; a resume and a failure name the attempt ("(attempt 2 of 2)") when the download knows
// it. Nothing of a request's headers reaches them. Main thread.

#include <cstdint>
#include <map>
#include <string>

#include "apps/headless_client/console_output.h"
#include "platform/engine/bundle_download_request.h"
#include "platform/engine/file_download.h"

namespace apps {

class DownloadProgressLines {
 public:
  explicit DownloadProgressLines(ConsoleOutput& output) : _output(output) {}

  void On(const platform::engine::DownloadEvent& event);

  // "48.0 KB" for 48000 bytes (1 KB = 1000 bytes).
  static std::string Kilobytes(int64_t bytes);

 private:
  ConsoleOutput& _output;
  // By the line's prefix (bundles and packages apart): the last step written.
  std::map<std::string, int64_t, std::less<>> _reportedStep;
};

}  // namespace apps
