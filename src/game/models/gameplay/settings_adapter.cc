/*
 * Keeps strings by key inside one cached settings record: a read looks the key up in the current
 * record, and a write saves an edited copy in its place.
 */
#include "game/models/gameplay/settings_adapter.h"

#include <memory>

#include "core/models/settings/setting_record_define.h"

SETTING_RECORD_DEFINE(game::SettingsAdapterData);

namespace game {

std::optional<std::string> SettingsAdapter::GetString(const std::string& key) {
  const auto data = _cloudSettings->Get<SettingsAdapterData>();
  if (!data) return std::nullopt;
  std::string value;
  // A missing key gives the same answer as a missing record, while a stored empty string still
  // counts as a value.
  if (!data->Settings.TryGetValue(key, value)) return std::nullopt;
  return value;
}

void SettingsAdapter::SetString(const std::string& key, const std::string& value) {
  const auto current = _cloudSettings->Get<SettingsAdapterData>();
  // Cached records are shared and read-only: change a copy.
  auto data = current ? std::make_shared<SettingsAdapterData>(*current)
                      : std::make_shared<SettingsAdapterData>();
  data->Settings.Set(key, value);
  _cloudSettings->Save(std::shared_ptr<const SettingsAdapterData>(std::move(data)));
}

}  // namespace game
