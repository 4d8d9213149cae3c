#include "core/models/settings/object_settings_storage.h"

#include <mutex>
#include <string>

namespace core {

void ObjectSettingsStorage::Clear() {
  std::unordered_map<std::type_index, std::shared_ptr<const void>> settings;  // released unlocked
  std::unique_lock lock(_lock);
  settings.swap(_settings);
}

std::shared_ptr<const void> ObjectSettingsStorage::ReadRaw(const SettingType& type) {
  std::shared_lock lock(_lock);
  auto found = _settings.find(type.Id);
  return found == _settings.end() ? nullptr : found->second;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): moved into try_emplace, which it misreads
void ObjectSettingsStorage::Store(const SettingType& type, std::shared_ptr<const void> record) {
  std::unique_lock lock(_lock);
  if (!_settings.try_emplace(type.Id, std::move(record)).second) {
    lock.unlock();
    throw base::ArgumentException("An item with the same key has already been added. Key: " +
                                  std::string(type.FullName));
  }
}

}  // namespace core
