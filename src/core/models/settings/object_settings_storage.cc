/*
 * Keeps one type-erased record per type in a map guarded by a shared mutex. A walk hands its
 * records to a sink: one stores each at once, the other gathers them for a single Replace. Each
 * change raises the revision before the unique lock is released, which lets SettingsServiceBase
 * rely on a remembered absence.
 */
#include "core/models/settings/object_settings_storage.h"

#include <mutex>
#include <string>
#include <utility>

namespace core {

void ObjectSettingsStorage::Clear() {
  std::unordered_map<std::type_index, std::shared_ptr<const void>> settings;  // released unlocked
  std::unique_lock lock(_lock);
  settings.swap(_settings);
  _revision.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<const void> ObjectSettingsStorage::ReadRaw(const SettingType& type) {
  std::shared_lock lock(_lock);
  auto found = _settings.find(type.Id);
  return found == _settings.end() ? nullptr : found->second;
}

void ObjectSettingsStorage::StoringSink::Take(const SettingType& type,
                                              std::shared_ptr<const void> record) {
  _storage.Store(type, std::move(record));
}

void ObjectSettingsStorage::CollectingSink::Take(const SettingType& type,
                                                 std::shared_ptr<const void> record) {
  // A type met twice throws here, before Replace runs, so the map is still untouched.
  for (const auto& other : Found) {
    if (other.Type->Id == type.Id) ThrowDuplicate(type);
  }
  Found.push_back({&type, std::move(record)});
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): moved into try_emplace, which it misreads
void ObjectSettingsStorage::Store(const SettingType& type, std::shared_ptr<const void> record) {
  std::unique_lock lock(_lock);
  if (!_settings.try_emplace(type.Id, std::move(record)).second) {
    // The refused record changed neither map nor revision, and readers need not wait while the
    // message is built.
    lock.unlock();
    ThrowDuplicate(type);
  }
  _revision.fetch_add(1, std::memory_order_release);
}

void ObjectSettingsStorage::Replace(const std::vector<StoredSetting>& records) {
  std::vector<std::shared_ptr<const void>> replaced;  // released unlocked
  replaced.reserve(records.size());
  std::unique_lock lock(_lock);
  for (const auto& [type, record] : records) {
    auto& slot = _settings[type->Id];
    // A type not stored before yields an empty pointer here. The record is copied because
    // PutReplacing still returns the vector.
    replaced.push_back(std::exchange(slot, record));
  }
  // One step for the whole batch: three records move the revision from 4 to 5.
  _revision.fetch_add(1, std::memory_order_release);
}

void ObjectSettingsStorage::ThrowDuplicate(const SettingType& type) {
  throw base::ArgumentException("An item with the same key has already been added. Key: " +
                                std::string(type.FullName));
}

}  // namespace core
