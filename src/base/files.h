#pragma once

// Whole-file reads and crash-safe, owner-only writes. Failures are IOExceptions naming the path
// and the system's reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace base {

// What WriteFileReplacing appends to the name of the file it is writing.
inline constexpr std::string_view kTemporaryFileSuffix = ".tmp";

// The whole regular file (links are not followed); one larger than `maxBytes` is an IOException.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `data` to a temporary file beside `path` (owner read and write only), flushes it to the
// disk and renames it over `path`, so a crash leaves the old file or the new one, never a part.
// The temporary file is removed when a step fails.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// The bytes of a text, for WriteFileReplacing.
inline std::span<const std::uint8_t> BytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace base
