#pragma once

// The engine's stored key-value settings: texts by key, kept on the device across runs. Each key
// is one file in the "settings" folder of the application's persistent data path (created owner
// only), written owner-only through a temporary file and a rename, so a crash leaves the old text
// or the new one. A key is a plain name of letters, digits, '.', '+', '-' and '_' (1 to 200
// characters, not starting with '.'); any other key is an ArgumentException, so no key names a
// path. Writes go to the device at once, or, for settings made with a writer, on that writer's
// sequence: SetString and DeleteKey then answer before the disk is written, reads see what they
// asked for at once (through the writer's pending writes), writes of one key land in the order
// they were asked for, and each write's outcome goes to the settings' write handler. Any thread;
// without a writer, calls on one key are not ordered against each other by this class.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_writer.h"
#include "base/files.h"

namespace platform::engine {

class StoredSettings {
 public:
  // The largest stored text; a larger file reads as an IOException.
  static constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

  // The "settings" folder of the application's persistent data path.
  static std::filesystem::path DefaultFolder();

  // The settings of DefaultFolder(), written at the call.
  StoredSettings();
  explicit StoredSettings(std::filesystem::path folder);
  // Written on `writer` (not empty); `written` is told of each write's outcome, on the writing
  // thread.
  StoredSettings(std::filesystem::path folder, std::shared_ptr<base::FileWriter> writer,
                 base::FileWriter::Done written);

  // The text stored under `key`; none when there is none.
  std::optional<std::string> GetString(std::string_view key) const;
  // What stood in the key's file's place and was no file (a folder) is moved aside as MoveAside
  // does, and its new path answered, so that the caller names it in a warning; none otherwise.
  // With a writer the write is queued and none answered: the write handler is told.
  std::optional<std::filesystem::path> SetString(std::string_view key, std::string_view text);
  // Removes the key; a missing key is not an error.
  void DeleteKey(std::string_view key);
  // Returns once the writes asked for so far are on the disk (at once without a writer).
  void Flush();
  // Renames what is stored under `key` (a file, or whatever stands in its place) to the first free
  // name of "<key>.unreadable", "<key>.unreadable-2", ... beside it, never replacing an earlier
  // one, and answers the new path; the key then reads as none. A failed rename is an
  // IOException naming the file.
  std::filesystem::path MoveAside(std::string_view key);
  // Removes the temporary files that writes cut short left in the folder (a store's opening step,
  // before its writers start; the writer's queued writes are flushed first) and answers them.
  std::vector<base::LeftoverFile> RemoveLeftovers() const;
  // Where the text under `key` lives.
  std::filesystem::path PathOf(std::string_view key) const;
  const std::filesystem::path& Folder() const noexcept { return _folder; }

  static bool IsValidKey(std::string_view key) noexcept;

 private:
  std::filesystem::path _folder;
  std::shared_ptr<base::FileWriter> _writer;  // none: writes at the call
  base::FileWriter::Done _written;
};

}  // namespace platform::engine
