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
      : SettingsService(storage), _objects(std::move(storage)) {}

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

  // Puts a new record in the place of the one of its type, for every read from now on (records
  // are snapshots: a changed setting is a new record). Main thread.
  template <class T>
  void Replace(std::shared_ptr<const T> record) {
    _objects->PutReplacing(record);
    Publish(SettingType::Of<T>(), std::move(record));
  }

 private:
  const std::shared_ptr<ObjectSettingsStorage> _objects;
};

}  // namespace core
