#pragma once

// The settings records kept on the device: each record as its JSON text under its stable name
// in the engine's stored key-value settings. Saving none deletes the key; every save goes to the
// device at once. A record type that is not a JSON record cannot be stored here
// (NotSupportedException). A stored text the JSON reader refuses fails in the reader.

#include <memory>

#include "core/models/settings/settings_storage.h"
#include "platform/engine/stored_settings.h"

namespace game {

class LocalSettingsStorage final : public core::IDynamicSettingsStorage {
 public:
  // The stored settings of the application's persistent data path.
  LocalSettingsStorage();
  explicit LocalSettingsStorage(platform::engine::StoredSettings settings);

  std::shared_ptr<const void> ReadRaw(const core::SettingType& type) override;
  bool SaveRaw(const core::SettingType& type, std::shared_ptr<const void> value) override;

 private:
  platform::engine::StoredSettings _settings;
};

}  // namespace game
