#pragma once

// The engine's stored key-value settings: texts by key, kept on the device across runs. Each key
// is one file in the "settings" folder of the application's persistent data path (created owner
// only), written owner-only through a temporary file and a rename, so a crash leaves the old text
// or the new one. A key is a plain name of letters, digits, '.', '+', '-' and '_' (1 to 200
// characters, not starting with '.'); any other key is an ArgumentException, so no key names a
// path. Writes go to the device at once. Any thread; calls on one key are not ordered against
// each other by this class.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

namespace platform::engine {

class StoredSettings {
 public:
  // The largest stored text; a larger file reads as an IOException.
  static constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

  // The settings of the application's persistent data path.
  StoredSettings();
  explicit StoredSettings(std::filesystem::path folder);

  // The text stored under `key`; none when there is none.
  std::optional<std::string> GetString(std::string_view key) const;
  // What stood in the key's file's place and was no file (a folder) is moved aside as MoveAside
  // does, and its new path answered, so that the caller names it in a warning; none otherwise.
  std::optional<std::filesystem::path> SetString(std::string_view key, std::string_view text);
  // Removes the key; a missing key is not an error.
  void DeleteKey(std::string_view key);
  // Renames what is stored under `key` (a file, or whatever stands in its place) to the first free
  // name of "<key>.unreadable", "<key>.unreadable-2", ... beside it, never replacing an earlier
  // one, and answers the new path; the key then reads as none. A failed rename is an
  // IOException naming the file.
  std::filesystem::path MoveAside(std::string_view key);
  // Removes the temporary files that writes cut short left in the folder (a store's opening step,
  // before its writers start) and answers them.
  std::vector<base::LeftoverFile> RemoveLeftovers() const;
  // Where the text under `key` lives.
  std::filesystem::path PathOf(std::string_view key) const;

  static bool IsValidKey(std::string_view key) noexcept;

 private:
  std::filesystem::path _folder;
};

}  // namespace platform::engine
