#pragma once

#include <memory>

#include "core/models/settings/build_settings.h"
#include "core/models/settings/object_settings_storage.h"
#include "core/models/settings/settings_service.h"

namespace core {

// The settings the client was built with, kept in memory.
class ClientSettingsService final : public SettingsService<ClientSettingsService> {
 public:
  explicit ClientSettingsService(std::shared_ptr<ObjectSettingsStorage> storage)
      : SettingsService(std::move(storage)) {}

  // A service over a new storage holding `buildSettings` and then, in order, the records found
  // in each of `anotherSettings` (see ObjectSettingsStorage::Put).
  template <class... TSettings>
  static std::shared_ptr<ClientSettingsService> Create(
      std::shared_ptr<const BuildSettings> buildSettings,
      const std::shared_ptr<TSettings>&... anotherSettings) {
    auto storage = std::make_shared<ObjectSettingsStorage>();
    storage->Put(std::move(buildSettings));
    (storage->Put(anotherSettings), ...);
    return std::make_shared<ClientSettingsService>(std::move(storage));
  }
};

}  // namespace core
