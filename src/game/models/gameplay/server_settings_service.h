#pragma once

#include <memory>
#include <utility>

#include "core/models/settings/object_settings_storage.h"
#include "core/models/settings/settings_service.h"

namespace game {

// The settings records the servers deliver (credentials, failover, auto-refresh, ...), kept in
// memory by type. Any thread.
class ServerSettingsService final : public core::SettingsService<ServerSettingsService> {
 public:
  explicit ServerSettingsService(std::shared_ptr<core::ObjectSettingsStorage> storage)
      : SettingsService(storage), _storage(std::move(storage)) {}

  static std::shared_ptr<ServerSettingsService> Create() {
    return std::make_shared<ServerSettingsService>(std::make_shared<core::ObjectSettingsStorage>());
  }

  // Stores the records found in `settings` (see ObjectSettingsStorage::Put).
  template <class T>
  void Put(std::shared_ptr<T> settings) {
    _storage->Put(std::move(settings));
  }

 private:
  const std::shared_ptr<core::ObjectSettingsStorage> _storage;
};

}  // namespace game
