/*
 * Keeps cloud values as text records in a folder and parses them back into numbers on reading. All
 * setters end in SetString, and all reads start from the same stored text, so a key has one value
 * whatever type wrote it. The constructors differ in where the folder comes from and whether
 * writes go through a queueing writer; all meet in the private one, which clears leftovers before
 * the first use. Trouble with a write is logged, either from the writer's callback or from the
 * result of the set.
 */
#include "plugins/cloud_storage/linux_cloud_storage.h"

#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include "base/format.h"
#include "logging/leftover_files.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"

namespace plugins {
namespace {

logging::ILog& LinuxCloudStorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LinuxCloudStorage");
  return log;
}

// The whole text must be a number that fits T, else the result is 0. For int32_t, "12" gives 12,
// while "12abc", "1.5", " 12" and "3000000000" give 0: from_chars skips no blanks, and `ptr` must
// reach the end.
template <class T>
T CloudNumber(const std::optional<std::string>& text) {
  if (!text) return T{};
  T value{};
  const char* end = text->data() + text->size();
  auto [ptr, error] = std::from_chars(text->data(), end, value);
  return error == std::errc() && ptr == end ? value : T{};
}

// Runs as the writer's callback for a finished write. An error takes precedence, so a record moved
// aside is mentioned only when the write itself succeeded.
void ReportCloudRecordWrite(const base::FileWriter::Outcome& outcome) {
  if (outcome.error) {
    LinuxCloudStorageLog().Error("The cloud record " + outcome.path.string() + " was not written",
                                 outcome.error);
  } else if (outcome.movedAside) {
    LinuxCloudStorageLog().WarnFormat("The cloud record {0} was no file: moved aside to {1}",
                                      outcome.path.string(), outcome.movedAside->string());
  }
}

}  // namespace

std::shared_ptr<ICloudStorage> CloudStorageManager::Create() {
  return std::make_shared<LinuxCloudStorage>();
}

LinuxCloudStorage::LinuxCloudStorage()
    : LinuxCloudStorage(
          std::filesystem::path(platform::engine::Application::PersistentDataPath()) / kFolderName,
          base::FileWriter::Shared()) {}

LinuxCloudStorage::LinuxCloudStorage(std::filesystem::path folder)
    : LinuxCloudStorage(platform::engine::StoredSettings(std::move(folder))) {}

LinuxCloudStorage::LinuxCloudStorage(std::filesystem::path folder,
                                     std::shared_ptr<base::FileWriter> writer)
    : LinuxCloudStorage(platform::engine::StoredSettings(std::move(folder), std::move(writer),
                                                         &ReportCloudRecordWrite)) {}

// `_folder` is declared before `_settings` and so is initialised first; in the other order
// Folder() would be read from an object already moved from.
LinuxCloudStorage::LinuxCloudStorage(platform::engine::StoredSettings settings)
    : _folder(settings.Folder()), _settings(std::move(settings)) {
  // Temporary files of writes cut short hold what the records hold, keys among them.
  for (const auto& leftover : _settings.RemoveLeftovers()) {
    logging::LogLeftoverRemoval(LinuxCloudStorageLog(), leftover);
  }
}

bool LinuxCloudStorage::IsExist(std::string_view key) {
  return _settings.GetString(key).has_value();
}

std::string LinuxCloudStorage::GetString(std::string_view key) {
  return _settings.GetString(key).value_or(std::string());
}

float LinuxCloudStorage::GetFloat(std::string_view key) {
  return CloudNumber<float>(_settings.GetString(key));
}

int32_t LinuxCloudStorage::GetInt(std::string_view key) {
  return CloudNumber<int32_t>(_settings.GetString(key));
}

void LinuxCloudStorage::SetString(std::string_view key, std::string_view value) {
  if (auto aside = _settings.SetString(key, value)) {
    LinuxCloudStorageLog().WarnFormat("The cloud record {0} was no file: moved aside to {1}",
                                      _settings.PathOf(key).string(), aside->string());
  }
}

void LinuxCloudStorage::SetFloat(std::string_view key, float value) {
  // The text must be one that CloudNumber can parse to its last character; a unit or a grouping
  // sign would make GetFloat return 0.
  SetString(key, base::Format("{0:R}", value));
}

void LinuxCloudStorage::SetInt(std::string_view key, int32_t value) {
  SetString(key, base::Format("{0}", value));
}

void LinuxCloudStorage::DeleteAll() {
  // The keys listed are those on the disk: a key only queued is written first.
  _settings.Flush();
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and nothing is deleted.
  std::error_code error;
  // Names are gathered first and deleted afterwards, so the folder does not change under the
  // iterator.
  std::vector<std::string> keys;
  for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && platform::engine::StoredSettings::IsValidKey(name)) {
      keys.push_back(name);
    }
  }
  for (const auto& key : keys) _settings.DeleteKey(key);
}

void LinuxCloudStorage::DeleteKey(std::string_view key) { _settings.DeleteKey(key); }

}  // namespace plugins
