#pragma once

// Whole-file reads and crash-safe, owner-only writes. Failures are IOExceptions naming the path
// and the system's reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace base {

// What WriteFileReplacing appends to the name of the file it is writing, before six letters or
// digits of its own that make the name unique ("world.json.tmp-Q3xZ9a"). Older writes used the
// mark alone, without the dash ("world.json.tmp").
inline constexpr std::string_view kTemporaryFileSuffix = ".tmp";

// The whole regular file (links are not followed); one larger than `maxBytes` is an IOException.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `data` to a temporary file beside `path` (owner read and write only), flushes it to the
// disk and renames it over `path`, so a crash leaves the old file or the new one, never a part.
// The temporary file's name is new to the folder, so writers of the same path at once (threads
// or processes) never share it: the last rename wins. It is removed when a step fails.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// As WriteFileReplacing; what stands in the file's place and cannot be replaced by a file (a
// folder) is first moved aside (MoveAside) instead of failing the write. Answers where it went,
// none when nothing was in the way, so that the caller names it in a warning.
[[nodiscard]] std::optional<std::filesystem::path> WriteFileMovingAside(
    const std::filesystem::path& path, std::span<const std::uint8_t> data);

// Renames what stands at `path` (a file, or whatever stands in its place) to the first free name
// of "<name>.unreadable", "<name>.unreadable-2", ... beside it, never replacing an earlier one, and
// answers the new path. A failed rename is an IOException naming the file.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// A temporary file that an unfinished WriteFileReplacing left, and whether its removal failed.
struct LeftoverFile {
  std::filesystem::path path;
  std::error_code error;  // of the removal; none when it was removed
};

// Removes from `folder` (not below it) the temporary files of unfinished WriteFileReplacing calls
// whose replaced file's name `owns` accepts, as a store does when it opens, and answers them.
// Only for a folder whose writers have all finished: a write under way loses its temporary file.
std::vector<LeftoverFile> RemoveLeftoverTemporaryFiles(
    const std::filesystem::path& folder, const std::function<bool(std::string_view)>& owns);

// The name of the file that a temporary file of WriteFileReplacing, named `name`, was to replace
// ("world.json" for "world.json.tmp-Q3xZ9a" and for "world.json.tmp"); none for any other name.
std::optional<std::string_view> ReplacedFileName(std::string_view name) noexcept;

// The bytes of a text, for WriteFileReplacing.
inline std::span<const std::uint8_t> BytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace base
