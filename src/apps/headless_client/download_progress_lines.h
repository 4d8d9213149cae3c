#pragma once

// The client's download progress lines: one when a bundle download starts, one per 10 % step of
// a known length (per MiB without one), one when it resumes, and one when it ends or is served
// from the cache. Nothing of a request's headers reaches them. Main thread.

#include <cstdint>
#include <map>
#include <string>

#include "apps/headless_client/console_output.h"
#include "platform/engine/bundle_download_request.h"

namespace apps {

class DownloadProgressLines {
 public:
  explicit DownloadProgressLines(ConsoleOutput& output) : _output(output) {}

  void On(const platform::engine::BundleDownloadEvent& event);

  // "48.0 KB" for 48000 bytes (1 KB = 1000 bytes).
  static std::string Kilobytes(int64_t bytes);

 private:
  ConsoleOutput& _output;
  std::map<std::string, int64_t, std::less<>> _reportedStep;  // by bundle: the last step written
};

}  // namespace apps
