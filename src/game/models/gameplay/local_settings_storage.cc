/*
 * Stores settings records as JSON text under their type's name and reads them back. A read either
 * returns the record, finds none, or moves an unreadable one aside through SetAside, which notes
 * the place for SetAsidePlace. Saves go through the same stored settings, whose late write results
 * arrive at ReportStoredRecordWrite. The record types are checked before the store is touched.
 */
#include "game/models/gameplay/local_settings_storage.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "base/exceptions.h"
#include "logging/leftover_files.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LocalSettingsStorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<LocalSettingsStorage>();
  return log;
}

void RequireJson(const core::SettingType& type) {
  if (!type.ToJson || !type.FromJson) {
    throw base::NotSupportedException("Not a JSON record: " + std::string(type.FullName));
  }
}

// A record's write on the process's writer: reported there, since its save has returned.
void ReportStoredRecordWrite(const base::FileWriter::Outcome& outcome) {
  // The error is tested first, so a write that both moved something aside and failed is logged
  // only as failed.
  if (outcome.error) {
    LocalSettingsStorageLog().Error("The stored record " + outcome.path.string() +
                                        " was not written, its change is lost at the next start",
                                    outcome.error);
  } else if (outcome.movedAside) {
    LocalSettingsStorageLog().WarnFormat(
        "The stored record {0} was no file: moved aside to {1}, written anew",
        outcome.path.string(), outcome.movedAside->string());
  }
}

}  // namespace

LocalSettingsStorage::LocalSettingsStorage()
    : LocalSettingsStorage(platform::engine::StoredSettings::DefaultFolder(),
                           base::FileWriter::Shared()) {}

// The write report is attached here; the constructor that takes ready settings adds none, so
// whoever builds those decides how late failures are reported.
LocalSettingsStorage::LocalSettingsStorage(std::filesystem::path folder,
                                           std::shared_ptr<base::FileWriter> writer)
    : LocalSettingsStorage(platform::engine::StoredSettings(std::move(folder), std::move(writer),
                                                            &ReportStoredRecordWrite)) {}

LocalSettingsStorage::LocalSettingsStorage(platform::engine::StoredSettings settings)
    : _settings(std::move(settings)) {
  // Temporary files of writes cut short hold what the records hold, keys among them.
  for (const auto& leftover : _settings.RemoveLeftovers()) {
    logging::LogLeftoverRemoval(LocalSettingsStorageLog(), leftover);
  }
}

std::shared_ptr<const void> LocalSettingsStorage::ReadRaw(const core::SettingType& type) {
  // This check and the key check stand outside the try block: a wrong type or key is the caller's
  // mistake and must not get a stored record moved aside.
  RequireJson(type);
  if (!platform::engine::StoredSettings::IsValidKey(type.FullName)) {
    throw base::ArgumentException("Invalid settings key", "key");
  }
  std::string reason;
  try {
    std::optional<std::string> text = _settings.GetString(type.FullName);
    // Nothing stored is a normal answer and moves nothing. The caller gets null here as well as
    // for a record set aside; SetAsidePlace tells the two apart.
    if (!text) return nullptr;
    if (text->empty()) {
      reason = "the file is empty";
    } else if (auto record = type.FromJson(*text)) {
      return record;
    } else {
      reason = "the record is null";
    }
  } catch (...) {
    // Failures of reading the text and of parsing it both end up as a reason, and so lead to the
    // same set-aside below.
    reason = base::ExceptionMessage(std::current_exception());
  }
  SetAside(type, reason);
  return nullptr;
}

bool LocalSettingsStorage::SaveRaw(const core::SettingType& type,
                                   std::shared_ptr<const void> value) {
  RequireJson(type);
  if (value) {
    // Covers an obstacle found during the call itself; one found later, on the writer, is logged
    // by ReportStoredRecordWrite.
    if (auto aside = _settings.SetString(type.FullName, type.ToJson(value.get()))) {
      LocalSettingsStorageLog().WarnFormat(
          "The stored record {0} was no file: moved aside to {1}, written anew",
          _settings.PathOf(type.FullName).string(), aside->string());
    }
  } else {
    _settings.DeleteKey(type.FullName);
  }
  // Means that the change was taken, not that it is on disk.
  return true;
}

std::optional<std::string> LocalSettingsStorage::SetAsidePlace(
    const core::SettingType& type) const {
  std::lock_guard lock(_setAsideLock);
  auto found = _setAside.find(type.FullName);
  if (found == _setAside.end()) return std::nullopt;
  return found->second;
}

void LocalSettingsStorage::SetAside(const core::SettingType& type, const std::string& reason) {
  const std::filesystem::path path = _settings.PathOf(type.FullName);
  std::filesystem::path aside;
  try {
    // The move comes before the note and the warning, so neither names a place that the record did
    // not reach.
    aside = _settings.MoveAside(type.FullName);
  } catch (...) {
    // Throwing instead of returning none keeps the caller from going on with defaults and saving
    // them over the record.
    throw base::IOException("The stored record " + path.string() + " cannot be read (" + reason +
                                ") nor moved aside (" +
                                base::ExceptionMessage(std::current_exception()) +
                                "): move it away or delete it",
                            std::current_exception());
  }
  LocalSettingsStorageLog().WarnFormat(
      "The stored record {0} cannot be read ({1}): moved aside to {2}, read as none", path.string(),
      reason, aside.string());
  std::lock_guard lock(_setAsideLock);
  // The key is a view, so the text behind FullName must outlive this object. A second set-aside of
  // the same record replaces the place; a later save leaves it.
  _setAside[type.FullName] = aside.string();
}

}  // namespace game
