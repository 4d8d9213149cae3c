/*
 * Converts settings records to JSON text and back with the functions carried by the SettingType,
 * and keeps the text under its FullName. A read that fails to parse moves the text to a second key
 * and notes the name in _setAside, which SetAsidePlace consults later.
 */
#include "game/models/gameplay/cloud_settings_storage.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& CloudSettingsStorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<CloudSettingsStorage>();
  return log;
}

void RequireCloudJson(const core::SettingType& type) {
  if (!type.ToJson || !type.FromJson) {
    throw base::NotSupportedException("Not a JSON record: " + std::string(type.FullName));
  }
}

std::string SetAsideKey(const core::SettingType& type) {
  return std::string(type.FullName) + std::string(CloudSettingsStorage::kSetAsideSuffix);
}

}  // namespace

CloudSettingsStorage::CloudSettingsStorage()
    : CloudSettingsStorage(plugins::CloudStorageManager::Create()) {}

CloudSettingsStorage::CloudSettingsStorage(std::shared_ptr<plugins::ICloudStorage> cloudStorage)
    : _cloudStorage(std::move(cloudStorage)) {}

std::shared_ptr<const void> CloudSettingsStorage::ReadRaw(const core::SettingType& type) {
  RequireCloudJson(type);
  const std::string text = _cloudStorage->GetString(type.FullName);
  // Empty text counts as no record, so it is neither parsed, warned about nor set aside.
  if (text.empty()) return nullptr;
  try {
    return type.FromJson(text);
  } catch (...) {
    CloudSettingsStorageLog().WarnFormat(std::current_exception(),
                                         "Stored settings {0} could not be read", type.FullName);
  }
  // The copy is written before the original key is deleted, so a failure between the two steps
  // still leaves the text under a key.
  _cloudStorage->SetString(SetAsideKey(type), text);
  _cloudStorage->DeleteKey(type.FullName);
  _cloudStorage->Save();
  // Locked only now, so the mutex is not held during storage calls.
  std::lock_guard lock(_setAsideLock);
  _setAside.emplace(type.FullName);
  return nullptr;
}

bool CloudSettingsStorage::SaveRaw(const core::SettingType& type,
                                   std::shared_ptr<const void> value) {
  RequireCloudJson(type);
  // ToJson is never handed a null pointer.
  _cloudStorage->SetString(type.FullName, value ? type.ToJson(value.get()) : "null");
  _cloudStorage->Save();
  return true;
}

std::optional<std::string> CloudSettingsStorage::SetAsidePlace(
    const core::SettingType& type) const {
  std::lock_guard lock(_setAsideLock);
  // Knows only what this instance set aside, not copies from earlier runs.
  if (!_setAside.contains(type.FullName)) return std::nullopt;
  return SetAsideKey(type);
}

}  // namespace game
