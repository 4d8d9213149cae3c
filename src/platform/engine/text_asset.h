#pragma once

// Text assets of the engine's resources by path ("Strings/en"): one put into Resources in memory,
// else a file of the read-only resources folder, "<path>.txt" or, when there is none,
// "<path>.json". Files are read as UTF-8: a leading byte-order mark is dropped and invalid bytes
// become U+FFFD. A path must be relative, without "..", backslash or NUL, and the file it names
// must lie inside the folder. The folder is process-wide and locked; any thread.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform::engine {

class TextAsset final {
 public:
  static constexpr size_t kMaxBytes = 16u * 1024 * 1024;

  explicit TextAsset(std::string text) : _text(std::move(text)) {}

  const std::string& Text() const noexcept { return _text; }

  // The asset at `path`, or empty when there is none or the path is refused. A file that cannot
  // be read (too large, an I/O fault) is written to the console as an error and gives empty.
  static std::shared_ptr<TextAsset> Load(std::string_view path);

  // The resources folder; empty: none (only assets in memory).
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();

  // Whether `path` may name an asset: non-empty, relative, no "." or ".." segment, no empty
  // segment, no backslash or NUL.
  static bool IsValidPath(std::string_view path) noexcept;

 private:
  std::string _text;
};

}  // namespace platform::engine
