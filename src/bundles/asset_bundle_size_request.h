#pragma once

// The size probe of a bundle file: a HEAD request for its url, whose "Content-Length" is kept in
// a process-wide table by url (at most kMaxSizes urls, the oldest dropped first; locked). A
// known size other than 0 answers without a request. Nothing in the client starts one: the
// download sizes come from the manifest. Main thread (its routine), the table from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/routines.h"

namespace bundles {

class AssetBundleSizeRequest final {
 public:
  static constexpr int32_t DefaultTimeout = 180;
  static constexpr std::size_t kMaxSizes = 1024;

  explicit AssetBundleSizeRequest(std::string url) : _url(std::move(url)) {}

  // The size found, in bytes; 0 until found, and after a failure.
  int64_t Value = 0;

  // Runs over frames and leaves the size in Value. A "Content-Length" that is no number ends the
  // routine with the parser's FormatException (or OverflowException), the table unchanged.
  platform::engine::Routine SendRequest();

  static std::optional<int64_t> KnownSize(const std::string& url);
  static std::size_t KnownSizeCount();
  // Empties the table (tests).
  static void ClearKnownSizes();

 private:
  std::string _url;
};

}  // namespace bundles
