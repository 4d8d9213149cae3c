#include "game/models/gameplay/local_settings_storage.h"

#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"

namespace game {
namespace {

void RequireJson(const core::SettingType& type) {
  if (!type.ToJson || !type.FromJson) {
    throw base::NotSupportedException("Not a JSON record: " + std::string(type.FullName));
  }
}

}  // namespace

LocalSettingsStorage::LocalSettingsStorage() = default;

LocalSettingsStorage::LocalSettingsStorage(platform::engine::StoredSettings settings)
    : _settings(std::move(settings)) {}

std::shared_ptr<const void> LocalSettingsStorage::ReadRaw(const core::SettingType& type) {
  RequireJson(type);
  std::optional<std::string> text = _settings.GetString(type.FullName);
  if (!text || text->empty()) return nullptr;
  return type.FromJson(*text);
}

bool LocalSettingsStorage::SaveRaw(const core::SettingType& type,
                                   std::shared_ptr<const void> value) {
  RequireJson(type);
  if (value) {
    _settings.SetString(type.FullName, type.ToJson(value.get()));
  } else {
    _settings.DeleteKey(type.FullName);
  }
  return true;
}

}  // namespace game
