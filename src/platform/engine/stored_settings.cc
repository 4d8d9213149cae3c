/*
 * Maps each key to a file of the same name in one folder and reads, replaces, removes or renames
 * that file. Every call that takes a key gets its path from PathOf, which refuses anything but a
 * plain name before the disk is touched. With a writer, SetString and DeleteKey queue their work
 * and GetString asks for pending writes first; without one, they work on the disk directly and
 * report failures by throwing.
 */
#include "platform/engine/stored_settings.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/engine/application.h"

namespace platform::engine {

std::filesystem::path StoredSettings::DefaultFolder() {
  return std::filesystem::path(Application::PersistentDataPath()) / "settings";
}

StoredSettings::StoredSettings() : StoredSettings(DefaultFolder()) {}

StoredSettings::StoredSettings(std::filesystem::path folder) : _folder(std::move(folder)) {}

StoredSettings::StoredSettings(std::filesystem::path folder,
                               std::shared_ptr<base::FileWriter> writer,
                               base::FileWriter::Done written)
    : _folder(std::move(folder)), _writer(std::move(writer)), _written(std::move(written)) {
  if (!_writer) throw base::ArgumentNullException("writer");
}

bool StoredSettings::IsValidKey(std::string_view key) noexcept {
  // A leading '.' is refused here and separators fail the loop below, so ".." and "a/b" are
  // invalid while "audio.volume-2" passes.
  if (key.empty() || key.size() > 200 || key.front() == '.') return false;
  for (char c : key) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '.' && c != '+' && c != '-' && c != '_') return false;
  }
  return true;
}

std::filesystem::path StoredSettings::PathOf(std::string_view key) const {
  if (!IsValidKey(key)) throw base::ArgumentException("Invalid settings key", "key");
  return _folder / std::string(key);
}

std::optional<std::string> StoredSettings::GetString(std::string_view key) const {
  const std::filesystem::path path = PathOf(key);
  if (_writer) {
    // Until the writer reaches this path the disk still holds the older state, so the pending one
    // is answered first.
    if (auto pending = _writer->Pending(path)) return *std::move(pending);
  }
  std::error_code error;
  // exists() gives false both for a missing file and for a failed check. Only a missing file
  // answers none; after an error the read goes ahead, so a fault is not taken for an absent
  // setting.
  if (!std::filesystem::exists(path, error) && !error) return std::nullopt;
  const std::vector<std::uint8_t> bytes = base::ReadFile(path, kMaxTextBytes);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::filesystem::path> StoredSettings::SetString(std::string_view key,
                                                               std::string_view text) {
  const std::filesystem::path path = PathOf(key);
  std::error_code error;
  // True only when a folder was made, so an existing folder keeps its permissions. Either call can
  // set the error tested below.
  if (std::filesystem::create_directories(_folder, error)) {
    std::filesystem::permissions(_folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  if (error) {
    throw base::IOException("Cannot create " + _folder.string() + ": " + error.message());
  }
  if (_writer) {
    _writer->Replace(path, std::string(text), /*moveAside=*/true, _written);
    return std::nullopt;
  }
  return base::WriteFileMovingAside(path, base::BytesOf(text));
}

void StoredSettings::Flush() {
  if (_writer) _writer->Flush();
}

std::vector<base::LeftoverFile> StoredSettings::RemoveLeftovers() const {
  // A write under way would lose its temporary file.
  if (_writer) _writer->Flush();
  return base::RemoveLeftoverTemporaryFiles(_folder, &IsValidKey);
}

void StoredSettings::DeleteKey(std::string_view key) {
  const std::filesystem::path path = PathOf(key);
  if (_writer) {
    _writer->Remove(path, _written);
    return;
  }
  std::error_code error;
  // Removing a missing file sets no error, so only a real failure throws.
  std::filesystem::remove(path, error);
  if (error) throw base::IOException("Cannot remove " + path.string() + ": " + error.message());
}

std::filesystem::path StoredSettings::MoveAside(std::string_view key) {
  return base::MoveAside(PathOf(key));
}

}  // namespace platform::engine
