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
  explicit ServerSettingsService(std::shared_ptr<core::ObjectSettingsStorage> storage);

  static std::shared_ptr<ServerSettingsService> Create();

  // Stores the records found in `settings` (see ObjectSettingsStorage::PutReplacing): each one
  // replaces the record of its type that an earlier reply of this run filed, and the next Get
  // answers it. A type found twice in `settings` is an ArgumentException and files nothing.
  // After uninitialising: InvalidOperationException "Service already uninitialized".
  template <class T>
  void Put(std::shared_ptr<T> settings) {
    // A put after uninitialising would leave its records in the slots the next start reads.
    ThrowIfUninitialized();
    for (auto& stored : _storage->PutReplacing(std::move(settings))) {
      Publish(*stored.Type, std::move(stored.Record));
    }
  }

 private:
  const std::shared_ptr<core::ObjectSettingsStorage> _storage;
};

}  // namespace game
