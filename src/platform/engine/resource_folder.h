#pragma once

// The read-only resources folder of the engine's resources: files by relative path. A path must be
// relative, without "." or ".." segments, empty segments, backslash or NUL, and the file it names
// must lie inside the folder once links are resolved; any other path names no file. The folder is
// process-wide and locked; any thread.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::engine {

class GameObject;

class ResourceFolder final {
 public:
  static constexpr std::size_t kMaxTemplateBytes = 4u * 1024 * 1024;

  // Empty: none (only assets in memory).
  static void Set(std::filesystem::path folder);
  static std::filesystem::path Get();

  // Whether `path` may name a resource: non-empty, relative, no "." or ".." segment, no empty
  // segment, no backslash or NUL.
  static bool IsValidPath(std::string_view path) noexcept;

  // The regular file `path` + `extension` inside the folder, or none.
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::string_view extension);

  // The template at `path`: "<path>.json" read by the template reader, a root in no scene; none
  // when there is no such file or the path is refused. A file that cannot be read or is no valid
  // template is a FormatException naming "<path>.json" (and the JSON pointer of the fault); so is
  // a template that needs itself while it is being read.
  static std::shared_ptr<GameObject> LoadTemplate(std::string_view path);
};

}  // namespace platform::engine
